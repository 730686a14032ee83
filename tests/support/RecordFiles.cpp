/*
 * Opens a text file for writing or reading and hands its file number to a callback; a written file
 * is committed only after the callback returns.
 */
#include "RecordFiles.h"

namespace testsupport {

void WriteTextFile(const std::string& path, const std::function<void(Globals::FileNumber)>& write) {
    Globals::COutputTextFile file(path);
    write(file.Number());
    file.Commit();
}

void ReadTextFile(const std::string& path, const std::function<void(Globals::FileNumber)>& read) {
    const Globals::CInputTextFile file(path);
    read(file.Number());
}

}  // namespace testsupport
