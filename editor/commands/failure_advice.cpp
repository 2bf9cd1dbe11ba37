/*
 * Turns the result codes of failed file steps into sentences for a user who has no screen to look
 * at. The place of a runtime error first decides whether the response file, the area file or
 * nothing is spoken of. An area file that is not open is then looked up by name, because the code
 * alone does not tell why. A failed record gets wording of its own. Codes without a special
 * sentence go through ResultInWords, whose default still names the number.
 */
#include "editor/commands/failure_advice.h"

#include <cstdio>

#include "editor/store/area_names.h"
#include "editor/store/io_places.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Pads to four octal digits, so a mode of 420 reads 0644, the form chmod takes. The buffer has
// room for seven digits and the end, and snprintf cuts a longer text instead of overrunning it.
std::string Octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

}  // namespace

std::string ResultInWords(int result) {
    switch (result) {
        case platform::LockViolation:
            return "another program kept the record locked";
        case platform::DiskReadError:
            return "the file ended before the record";
        case platform::FileNotOpen:
            return "the table could not be opened";
        case platform::AccessDenied:
            return "access was denied";
        case platform::DiskWriteError:
            return "the disk is full or the write came up short";
        case platform::WriteProtected:
            return "the file system is read-only";
        case platform::DriveNotReady:
            return "the device is not there";
        case platform::HardwareFailure:
            return "the system reported an input/output error";
        default:
            return "the system answered with result code " + std::to_string(result);
    }
}

namespace {

std::string Meaning(int result) {
    return ResultInWords(result);
}

// An open of the table that the retries gave up on: the directory entry
// tells a missing file and missing permissions from another program's
// hold.
std::string OpenAdvice(bool writing) {
    const std::string& name = AreaFilePath();
    platform::FileStanding standing = platform::StandingOf(name.c_str());
    if (!standing.Exists)
        return "tarv: " + name + " is gone: another program removed or renamed it while tarv ran.";
    // Asked before this user's own right: where the mode grants write to nobody, the advice is
    // chmod and not another user. A failed read skips this test.
    if (writing && !standing.AnyWrite) {
        return "tarv: " + name + " grants nobody write (mode " + Octal(standing.Mode) +
               ", the read-only attribute); make it writable (chmod u+w " + name +
               ") and run the update again.";
    }
    if (!(writing ? standing.MayWrite : standing.MayRead)) {
        return "tarv: this user may not " + std::string(writing ? "write " : "read ") + name +
               " (owner " + std::to_string(standing.Owner) + ", mode " + Octal(standing.Mode) +
               "); run tarv as a user who may, or change the file's owner or mode.";
    }
    // Reached by elimination: the file exists and its permissions allow the step, so a hold by
    // another program is what remains. The 10 seconds are fixed text, here and in
    // RecordFailureAdvice, so a changed retry time has to be carried into both.
    return "tarv: " + name + " stayed held by another program for 10 seconds (open in a mode " +
           "that keeps tarv out, or locked whole); try again once it lets go (fuser -v " + name +
           " shows who has it open).";
}

}  // namespace

std::string RuntimeErrorAdvice(int result, uint16_t place, std::string_view responseFile) {
    // Tested first, so that a FileNotOpen from the response file does not lead to advice about the
    // area file.
    if (place == ResponseEndPlace || place == ResponseLinePlace || place == ResponseClosePlace) {
        return "tarv: reading the response file " + std::string(responseFile) +
               " failed: " + Meaning(result) + "; check that it is a readable text file.";
    }
    bool writing = place == WriteAreaPlace;
    if (place != ReadAreaPlace && place != CountPlace && !writing)
        return "";
    // Every step after an open that gave up meets a handle that is not open.
    if (result == platform::FileNotOpen)
        return OpenAdvice(writing);
    return "tarv: " + std::string(writing ? "writing " : "reading ") + AreaFilePath() +
           " failed: " + Meaning(result) + ".";
}

std::string RecordFailureAdvice(int result, int area, bool writing) {
    std::string record = "the record of area " + std::to_string(area) + " in " + AreaFilePath();
    // The flag for writing matters in the default alone. AccessDenied for area 3 while writing
    // gives "writing the record of area 3 in ... failed: access was denied."
    switch (result) {
        case platform::LockViolation:
            return "tarv: another program kept " + record +
                   " locked for 10 seconds; try again once it is done with it.";
        case platform::DiskReadError:
            return "tarv: the read of " + record + " came up short: the file is shorter than " +
                   "when tarv counted it (did another program cut it?); see the table as it is " +
                   "with tarv /list, then try again.";
        default:
            return "tarv: " + std::string(writing ? "writing " : "reading ") + record +
                   " failed: " + Meaning(result) + ".";
    }
}

}  // namespace tarv::editor
