// Runs a fuzz target the way libFuzzer runs a list of inputs: every file named on
// the command line (or every file in a folder named there) is passed once to
// LLVMFuzzerTestOneInput. A crash or sanitizer report ends the process with a
// failure; otherwise the exit status is 0. Used where the target is built
// without libFuzzer (gcc, the test build), so the corpora replay in every run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

bool runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so the sanitizer sees any read past its end.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    bool ok = true;
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto &item : std::filesystem::directory_iterator(path, error))
                if (item.is_regular_file())
                    files.push_back(item.path());
            std::sort(files.begin(), files.end());
            for (const auto &file : files) {
                ok = runFile(file) && ok;
                ++runs;
            }
        } else {
            ok = runFile(path) && ok;
            ++runs;
        }
    }
    std::fprintf(stderr, "%d input(s) run\n", runs);
    return ok ? 0 : 1;
}
