// bench_generate html|wpd SIZE OUT
// Writes the generated benchmark document of SIZE bytes (may end in k, M or G, powers of 1024)
// to OUT: the same bytes that bench_filters --generate streams.
#include "ByteSize.h"
#include "GeneratedDocument.h"
#include "HtmlRecipe.h"
#include "WordPerfectRecipe.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "html" && std::string(argv[1]) != "wpd")) {
        std::fprintf(stderr, "usage: bench_generate html|wpd SIZE OUT\n");
        return 2;
    }
    try {
        const uint64_t size = ParseByteSize(argv[2]);
        generate::GeneratedDocument document(std::string(argv[1]) == "wpd"
                                                 ? generate::WordPerfectRecipe(size)
                                                 : generate::HtmlRecipe(),
                                             size);
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(argv[3], "wb"));
        if (!out) {
            throw std::runtime_error(std::string("cannot write ") + argv[3]);
        }
        std::vector<uint8_t> chunk(1 << 20);
        while (const size_t made = document.Produce(chunk.data(), chunk.size())) {
            if (std::fwrite(chunk.data(), 1, made, out.get()) != made) {
                throw std::runtime_error(std::string("cannot write ") + argv[3]);
            }
        }
        if (std::fclose(out.release()) != 0) {
            throw std::runtime_error(std::string("cannot write ") + argv[3]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_generate: %s\n", error.what());
        return 1;
    }
    return 0;
}
