#include "editor/store/file_trust.h"

#include "platform/result_codes.h"

namespace tarv::editor {

namespace {

constexpr uint32_t GroupWrite = 020;
constexpr uint32_t OthersWrite = 02;

// Whether every user who may write file by its group and other bits may
// also write the table.
bool WritersWithin(const platform::FileFacts& file, const platform::FileFacts& table) {
    const bool tableOthers = (table.Mode & OthersWrite) != 0;
    const bool tableGroup = (table.Mode & GroupWrite) != 0;
    if ((file.Mode & OthersWrite) != 0 && !tableOthers)
        return false;
    if ((file.Mode & GroupWrite) != 0 && !tableOthers && !(tableGroup && file.Group == table.Group))
        return false;
    return true;
}

const char* Reason(FileTrust trust) {
    switch (trust) {
        case FileTrust::Unreadable:
            return "it cannot be read";
        case FileTrust::NotPlain:
            return "it is not a plain file";
        case FileTrust::OtherDevice:
            return "it is on another file system";
        case FileTrust::OtherOwner:
            return "it belongs to another user";
        case FileTrust::WiderWrite:
            return "others may write it";
        case FileTrust::TheTableItself:
            return "it is TARVREA.DAT itself";
        case FileTrust::Trusted:
            break;
    }
    return "";
}

}  // namespace

FileTrust JudgeFile(const platform::FileFacts& file, const platform::FileFacts& table) {
    if (!file.Known || !table.Known)
        return FileTrust::Unreadable;
    if (!file.Regular)
        return FileTrust::NotPlain;
    if (file.Device != table.Device)
        return FileTrust::OtherDevice;
    if (file.Inode == table.Inode)
        return FileTrust::TheTableItself;
    if (file.Owner != table.Owner && file.Owner != 0)
        return FileTrust::OtherOwner;
    if (!WritersWithin(file, table))
        return FileTrust::WiderWrite;
    return FileTrust::Trusted;
}

// A descriptor of the entry alone is judged by its kind first: a link is
// not a plain file whether or not it could be read.
FileTrust JudgeOpened(int code, int fd, const platform::FileFacts& table) {
    const FileTrust trust = JudgeFile(platform::FactsOf(fd), table);
    if (code == platform::FileOk || trust == FileTrust::NotPlain)
        return trust;
    return FileTrust::Unreadable;
}

std::string DistrustLine(const std::string& name, FileTrust trust) {
    return name + " is not trusted: " + Reason(trust) + ".";
}

}  // namespace tarv::editor
