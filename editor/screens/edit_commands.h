// The commands that change one field of the area on the screen and write
// the whole record back at once.
#pragma once

#include "editor/fields/field_table.h"
#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Asks for a new value of a text, path or level field of the area as the
// browse loop read it and writes it; after a read that did not fill the
// record it does nothing at all.
void EditField(Browse& browse, const FieldSpec& field);

// The browse command of the field whose switch letter is Switch.
template <char Switch>
void EditFieldOf(Browse& browse) {
    EditField(browse, *FieldOfSwitch(Switch));
}

// A flag of 1 becomes 0, anything else 1.
void ToggleFlag(Browse& browse, const FieldSpec& flag);

// The browse command of the flag whose switch letter is Switch.
template <char Switch>
void ToggleFlagOf(Browse& browse) {
    ToggleFlag(browse, *FieldOfSwitch(Switch));
}

}  // namespace tarv::editor
