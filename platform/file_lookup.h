// Files found by name: matched the way the PC matched them, without regard
// to case, and sized and judged from their directory entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarv::platform {

// The entry of folder whose name equals name without regard to case (a to z)
// and for which fits(entry name) holds: the first in byte order, so that the
// choice does not depend on the directory's order. The exact spelling is
// the caller's to try first.
bool FindEntryCaseBlind(const std::string& folder, std::string_view name,
                        const std::function<bool(const char*)>& fits, std::string& found);

// The same in the folder open on descriptor folder (AT_FDCWD for the
// current directory); fits then takes names relative to that folder.
bool FindEntryCaseBlind(int folder, std::string_view name,
                        const std::function<bool(const char*)>& fits, std::string& found);

// The regular file in the current directory whose name equals name without
// regard to case, the exact spelling first. Directories and devices are not
// found.
bool FindFileCaseBlind(const char* name, std::string& found);

// The same in folder (a path): the regular file there whose name equals
// name case-blind, exact spelling first; found is the entry's name alone.
bool FindFileCaseBlindIn(const std::string& folder, const char* name, std::string& found);

// What the directory entry of name says about using it: whether it is
// there, whether its permission bits grant anyone write (none is the PC's
// read-only attribute), and whether this process may read and write it.
struct FileStanding {
    bool Exists = false;
    bool AnyWrite = false;
    bool MayRead = false;
    bool MayWrite = false;
    unsigned Mode = 0;  // the permission bits
    unsigned Owner = 0;
};
FileStanding StandingOf(const char* name);

// The size in bytes of the file name names, from its directory entry alone
// (nothing opened, so no other program's hold is met).
int SizeOfNamedFile(const char* name, int64_t& size);

}  // namespace tarv::platform
