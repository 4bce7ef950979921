// bench_filters --filter PLUGIN [--runs N] [--buffer BYTES] [--tsv] FILE|FOLDER...
// bench_filters --filter PLUGIN [--runs N] [--buffer BYTES] [--tsv] --generate html|wpd --size N
//
// Measures a filter plug-in through its four exports, in this process, as a host drives it:
// 64 KiB ReadProc windows, one large output buffer. Either the documents are read into memory
// first (FOLDER: its files, sorted) and every run converts them all, or one document is
// generated on the fly while the filter reads it, never stored. Prints megabytes (10^6 bytes) of
// input per second: the median of the runs, with the slowest and the fastest.
#include "ByteSize.h"
#include "GeneratedDocument.h"
#include "HtmlRecipe.h"
#include "PeakMemory.h"
#include "PluginLibrary.h"
#include "PullText.h"
#include "RunStatistics.h"
#include "WordPerfectRecipe.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: bench_filters --filter PLUGIN [options] FILE|FOLDER...\n"
    "       bench_filters --filter PLUGIN [options] --generate html|wpd --size BYTES\n"
    "Converts the documents through the plug-in's exports and prints MB/s of input\n"
    "(MB = 10^6 bytes): median [min-max] over the runs.\n"
    "  --runs N          runs over all documents (default 5)\n"
    "  --min-seconds S   a run converts everything again until S seconds have passed\n"
    "                    (default 0: once), for steadier figures on small inputs\n"
    "  --buffer BYTES    output buffer per ReadFilteredStream call (default 1M)\n"
    "  --generate KIND   stream one generated document (html or wpd) instead of files\n"
    "  --size BYTES      its size; BYTES may end in k, M or G (powers of 1024)\n"
    "  --tsv             one line of tab-separated fields for scripts:\n"
    "                    input_bytes text_bytes runs median min max peak_growth_kib peak_kib\n";

struct Options {
    std::string filter;
    int runs = 5;
    double minSeconds = 0;
    uint64_t buffer = 1 << 20;
    std::string generate;
    uint64_t size = 0;
    bool tsv = false;
    std::vector<std::string> inputs;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--filter") {
            options.filter = value();
        } else if (arg == "--runs") {
            options.runs = std::stoi(value());
        } else if (arg == "--min-seconds") {
            options.minSeconds = std::stod(value());
        } else if (arg == "--buffer") {
            options.buffer = ParseByteSize(value());
        } else if (arg == "--generate") {
            options.generate = value();
        } else if (arg == "--size") {
            options.size = ParseByteSize(value());
        } else if (arg == "--tsv") {
            options.tsv = true;
        } else if (!arg.empty() && arg[0] == '-') {
            throw std::invalid_argument("unknown option " + arg);
        } else {
            options.inputs.push_back(arg);
        }
    }
    if (options.filter.empty()) {
        throw std::invalid_argument("no --filter given");
    }
    if (options.runs < 1 || options.buffer < 1 || options.buffer > INT32_MAX) {
        throw std::invalid_argument("--runs and --buffer must be positive");
    }
    if (options.generate.empty() == options.inputs.empty()) {
        throw std::invalid_argument("give either files or --generate");
    }
    if (!options.generate.empty() && options.generate != "html" && options.generate != "wpd") {
        throw std::invalid_argument("--generate takes html or wpd");
    }
    return options;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files as given; a folder stands for its regular files in name order.
std::vector<std::string> LoadDocuments(const std::vector<std::string>& inputs) {
    std::vector<std::string> documents;
    for (const std::string& input : inputs) {
        if (std::filesystem::is_directory(input)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(input)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                documents.push_back(ReadWholeFile(file));
            }
        } else {
            documents.push_back(ReadWholeFile(input));
        }
    }
    return documents;
}

// The documents one run converts: in memory, or one generated while it is read.
class Workload {
public:
    virtual ~Workload() = default;
    virtual uint64_t InputBytes() const = 0;
    virtual std::string Describe() const = 0;
    // Converts everything once; returns the text bytes, or throws on a filter failure.
    virtual uint64_t Run(const filterhost::PluginLibrary& plugin, std::vector<uint8_t>& buffer) = 0;
};

void Check(const benchhost::PullResult& result, const std::string& what) {
    if (!result.failure.empty()) {
        throw std::runtime_error(what + ": " + result.failure);
    }
}

class MemoryWorkload final : public Workload {
public:
    explicit MemoryWorkload(std::vector<std::string> documents) : documents_(std::move(documents)) {
        for (const std::string& document : documents_) {
            bytes_ += document.size();
        }
    }
    uint64_t InputBytes() const override { return bytes_; }
    std::string Describe() const override {
        return std::to_string(documents_.size()) + " documents in memory";
    }
    uint64_t Run(const filterhost::PluginLibrary& plugin, std::vector<uint8_t>& buffer) override {
        uint64_t text = 0;
        for (size_t i = 0; i < documents_.size(); ++i) {
            benchhost::MemorySource source(documents_[i]);
            benchhost::HostStream stream(source);
            const benchhost::PullResult result = benchhost::PullText(plugin, stream, buffer);
            Check(result, "document " + std::to_string(i + 1));
            text += result.textBytes;
        }
        return text;
    }

private:
    std::vector<std::string> documents_;
    uint64_t bytes_ = 0;
};

class GeneratedWorkload final : public Workload {
public:
    GeneratedWorkload(const std::string& kind, uint64_t size)
        : kind_(kind),
          document_(kind == "wpd" ? generate::WordPerfectRecipe(size) : generate::HtmlRecipe(),
                    size) {}
    uint64_t InputBytes() const override { return document_.Size(); }
    std::string Describe() const override {
        return "one generated " + kind_ + " document, streamed";
    }
    uint64_t Run(const filterhost::PluginLibrary& plugin, std::vector<uint8_t>& buffer) override {
        document_.MoveTo(0);
        benchhost::GeneratedSource source(document_);
        benchhost::HostStream stream(source);
        const benchhost::PullResult result = benchhost::PullText(plugin, stream, buffer);
        Check(result, "the generated document");
        return result.textBytes;
    }

private:
    std::string kind_;
    generate::GeneratedDocument document_;
};

std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int Measure(const Options& options) {
    std::unique_ptr<Workload> workload;
    if (options.generate.empty()) {
        workload = std::make_unique<MemoryWorkload>(LoadDocuments(options.inputs));
    } else {
        workload = std::make_unique<GeneratedWorkload>(options.generate, options.size);
    }
    const filterhost::PluginLibrary plugin(options.filter);
    std::vector<uint8_t> buffer(options.buffer, 0); // touched now, not during the runs

    // What the conversion adds to the process's peak: the baseline already holds the
    // documents, the plug-in and the output buffer.
    const bool peakReset = benchhost::ResetPeakResident();
    const uint64_t baseline = benchhost::ResidentKiB().value_or(0);

    std::vector<double> rates;
    std::optional<uint64_t> textBytes;
    for (int run = 0; run < options.runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::chrono::duration<double> seconds{};
        uint64_t passes = 0;
        do {
            const uint64_t text = workload->Run(plugin, buffer);
            if (textBytes && *textBytes != text) {
                throw std::runtime_error("the text differs in length from one pass to the next");
            }
            textBytes = text;
            ++passes;
            seconds = std::chrono::steady_clock::now() - start;
        } while (seconds.count() < options.minSeconds);
        rates.push_back(static_cast<double>(workload->InputBytes() * passes) / 1e6 /
                        seconds.count());
    }
    const benchhost::RateSummary rate = benchhost::Summarise(rates);
    const uint64_t peak = benchhost::PeakResidentKiB().value_or(0);
    const long long growth =
        peakReset ? static_cast<long long>(peak) - static_cast<long long>(baseline) : -1;

    if (options.tsv) {
        std::printf("%llu\t%llu\t%d\t%s\t%s\t%s\t%lld\t%llu\n",
                    static_cast<unsigned long long>(workload->InputBytes()),
                    static_cast<unsigned long long>(*textBytes), options.runs,
                    Number(rate.median, 1).c_str(), Number(rate.min, 1).c_str(),
                    Number(rate.max, 1).c_str(), growth, static_cast<unsigned long long>(peak));
        return 0;
    }
    std::printf("%s: %s, %s MB, %d run%s\n", options.filter.c_str(), workload->Describe().c_str(),
                Number(static_cast<double>(workload->InputBytes()) / 1e6, 2).c_str(), options.runs,
                options.runs == 1 ? "" : "s");
    std::printf("  %s MB/s median [%s-%s]; text %s MB; peak RSS %llu KiB",
                Number(rate.median, 1).c_str(), Number(rate.min, 1).c_str(),
                Number(rate.max, 1).c_str(),
                Number(static_cast<double>(*textBytes) / 1e6, 2).c_str(),
                static_cast<unsigned long long>(peak));
    if (growth >= 0) {
        std::printf(", +%lld KiB during the runs", growth);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_filters: %s\n%s", error.what(), kUsage);
        return 2;
    }
    try {
        return Measure(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_filters: %s\n", error.what());
        return 1;
    }
}
