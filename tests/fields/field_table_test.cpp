// The field table: one row per field, every field reached by its switch, its
// row and its name, each place of the record and each list column once, and
// the values written as /list and the dry runs write them.
#include "editor/fields/field_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace tarv::editor;

TEST(FieldTable, EveryFieldIsFoundByItsSwitchRowAndName) {
    std::set<int> places;
    std::set<int> columns;
    for (const FieldSpec& field : Fields()) {
        EXPECT_EQ(FieldOfSwitch(field.Switch), &field) << field.Name;
        EXPECT_EQ(FieldOnRow(field.Row), &field) << field.Name;
        EXPECT_EQ(&FieldNamed(field.Name), &field) << field.Name;
        EXPECT_TRUE(places.insert(field.Offset).second) << field.Name;
        EXPECT_TRUE(columns.insert(field.ColumnPlace).second) << field.Name;
        EXPECT_LE(field.Offset + field.Width, FillerOffset) << field.Name;
        const bool text = field.Kind == FieldKind::Text || field.Kind == FieldKind::Path;
        EXPECT_EQ(text, field.Given != nullptr) << field.Name;
        EXPECT_EQ(text, field.TextChange != nullptr) << field.Name;
        // A flag is toggled; everything else is asked for, on the browse
        // screen and in the new-area dialogue, in colours of its own.
        const bool asked = field.Kind != FieldKind::Flag;
        EXPECT_EQ(asked, field.Prompts.Edit != nullptr) << field.Name;
        EXPECT_EQ(asked, field.Prompts.NewArea != nullptr) << field.Name;
        EXPECT_EQ(asked, field.Prompts.Colour != field.Prompts.Background) << field.Name;
    }
    EXPECT_EQ(FieldOfSwitch('x'), nullptr);
    EXPECT_EQ(FieldOnRow(8), nullptr);
    const auto list = ListColumns();
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->ColumnPlace, static_cast<int>(i));
}

TEST(FieldTable, ValuesAreWrittenAsTheListWritesThem) {
    AreaRecord record{};
    SetSecurity(record, -2);
    SetDescription(record, "Caf\x82");
    SetDownloadPath(record, "C:\\D\\");
    SetAccessEqual(record, 2);
    SetPreviewArea(record, 1);
    EXPECT_EQ(FieldText(FieldNamed("security"), record), "-2");
    EXPECT_EQ(FieldText(FieldNamed("description"), record), "Caf\xc3\xa9");
    EXPECT_EQ(FieldText(FieldNamed("download path"), record), "C:\\D\\");
    // Only a byte of 1 is set, as the screen reads it.
    EXPECT_EQ(FieldText(FieldNamed("access"), record), "equal-or-greater");
    EXPECT_EQ(FieldText(FieldNamed("preview"), record), "yes");
}

TEST(FieldTable, TheLevelRangesOfAChangedAndANewArea) {
    EXPECT_TRUE(LevelInRange(0, ChangedAreaLevels));
    EXPECT_FALSE(LevelInRange(0, NewAreaLevels));
    EXPECT_TRUE(LevelInRange(999, NewAreaLevels));
    EXPECT_FALSE(LevelInRange(1000, ChangedAreaLevels));
    EXPECT_FALSE(LevelInRange(-1, ChangedAreaLevels));
    EXPECT_EQ(RangeText(ChangedAreaLevels), "0 to 999");
    EXPECT_EQ(RangeText(NewAreaLevels), "1 to 999");
}

}  // namespace
