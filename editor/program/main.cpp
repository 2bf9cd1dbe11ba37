// tarv: full-screen editor for the file-area table TARVREA.DAT.
#include "editor/program/startup.h"

int main(int argc, char** argv) {
    tarv::editor::RunProgram(argc, argv);
}
