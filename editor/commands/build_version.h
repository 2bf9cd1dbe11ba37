// The version the build stamps into the program. Its source is made in the
// build tree at every build, from the project's version and the checkout.
#pragma once

namespace tarv::editor {

// The project's version, such as "2.0".
const char* ProjectVersion();

// `git describe --always --dirty` of the source tree at build time; empty
// when it was built from no git checkout.
const char* ProjectCheckout();

}  // namespace tarv::editor
