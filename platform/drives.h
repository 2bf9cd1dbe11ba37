// Drive-letter paths as the PC spelled them, mapped onto host folders: the
// directory probes of the path check and the current directory around them.
//
// Drive X is the folder named by TARV_DRIVE_X (the letter in either case;
// an empty value means no drive X). Without a setting for C:, drive C: is
// the root folder "/"; every other letter without a setting is a drive that
// does not exist. A drive whose folder is missing is not ready.
//
// In "X:\A\B" both "\" and "/" separate levels; empty levels and "." are
// skipped; ".." steps up one level but never above the drive's folder. A
// path without a separator after the colon starts from the current
// directory when that lies inside the drive, else from the drive's folder.
// Existing levels are matched without regard to case, the exact spelling
// first. Each is opened on the descriptor of the one above it, never
// through a link unawares: a link is followed by walking its target the
// same way, and one whose target leaves the drive's folder, even on its way
// back in, is taken as missing. A level holds printable ASCII other than
// " * : < > ? | and is not made of dots only; anything else is refused.
#pragma once

#include <string>
#include <string_view>

namespace tarv::platform {

// Results beyond those of files.h.
inline constexpr int InvalidDrive = 15;

// The host folder of drive letter as the settings give it; false when there
// is no such drive. The folder is not checked.
bool DriveFolder(char letter, std::string& folder);

// The host path of the existing directory dosPath names, spelled by the
// levels the walk went through (links' targets in their place). 0, or: 15
// no such drive, 152 the drive's folder is missing, 3 a level is missing,
// is not a directory, or is refused.
int FindDirectory(std::string_view dosPath, std::string& hostPath);

// Creates the directory dosPath names with the spelling given (mode 0777
// less the umask), in the parent the walk opened. Only the last level is
// made: its parent must exist. 0, or the codes of FindDirectory for the
// parent; 5 when something of that name, in any case, is there already or
// the path names the drive itself; otherwise the failure's code.
int MakeDirectory(std::string_view dosPath);

// Makes the directory dosPath names current; "X:" alone selects drive X,
// which makes its folder current. 0, or the codes of FindDirectory.
int ChangeDirectory(std::string_view dosPath);

// The current directory, kept so that it can be made current again even
// when its path has gone: the path (getcwd) and a handle on the folder.
struct SavedDirectory {
    std::string Path;
    int Handle = -1;
};

// Takes the current directory; false when it cannot be had.
bool SaveCurrentDirectory(SavedDirectory& saved);

// Makes the saved directory current again (by its path, else through its
// handle) and lets the handle go. 0, or the failure's code.
int RestoreCurrentDirectory(SavedDirectory& saved);

}  // namespace tarv::platform
