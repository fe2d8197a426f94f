// A stand-in for the upload program, for tests only: notes its arguments and copies the package
// it was given into the folder named by QM_UPLOAD_RECORD, then writes "done" there and ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    const char* record = std::getenv("QM_UPLOAD_RECORD");
    if (record == nullptr) return 2;
    namespace fs = std::filesystem;
    const fs::path out(record);
    fs::create_directories(out);
    {
        std::ofstream args(out / "args.txt");
        for (int i = 0; i < argc; ++i) args << argv[i] << '\n';
    }
    std::error_code ec;
    if (argc > 1) fs::copy(argv[1], out / "package", fs::copy_options::recursive, ec);
    std::ofstream(out / "done") << (ec ? ec.message() : "ok") << '\n';
    return 0;
}
