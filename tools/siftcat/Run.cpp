#include "Run.h"

#include "CharsetText.h"
#include "CommandLine.h"
#include "ConvertDocument.h"
#include "FileNames.h"
#include "FilterSet.h"
#include "InputList.h"
#include "LineEnds.h"
#include "ProgressLine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

namespace siftcat {

namespace {

namespace fs = std::filesystem;

void Complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "siftcat: %s\n", message.c_str());
}

// The file for one document's text below -o DIR, with its folders; removed again when the
// conversion fails, so that no partial text is left looking like a whole one.
class OutputFile {
public:
    bool Open(const fs::path& path, std::string& reason) {
        path_ = path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
#if defined(_WIN32)
        file_ = _wfopen(path.c_str(), L"wb");
#else
        file_ = std::fopen(path.c_str(), "wb");
#endif
        if (file_ == nullptr) {
            reason = "cannot write " + Utf8FromPath(path) + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    std::FILE* File() const {
        return file_;
    }
    // Closes the file; false when the close fails (the text did not all get written).
    bool Close() {
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }
    void Remove() {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        std::error_code error;
        fs::remove(path_, error);
    }
    ~OutputFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

private:
    fs::path path_;
    std::FILE* file_ = nullptr;
};

struct Plan {
    Conversion conversion;
    std::vector<Input> inputs;
    fs::path outputFolder; // empty: standard output
    bool separate = false; // several texts on standard output: each ends with a line end
    bool header = false;
    bool raw = false;
};

ConversionResult ConvertFile(const Plan& plan, const Input& input, bool toMemory,
                             const std::string& preamble) {
    if (plan.outputFolder.empty()) {
        return ConvertDocument(plan.conversion, input, toMemory ? nullptr : stdout, preamble);
    }
    if (!input.problem.empty()) {
        return ConvertDocument(plan.conversion, input, nullptr);
    }
    OutputFile file;
    ConversionResult result;
    std::string reason;
    if (!file.Open(plan.outputFolder / PathFromUtf8(input.outputName), reason)) {
        result.ok = false;
        result.problem = reason;
        return result;
    }
    result = ConvertDocument(plan.conversion, input, file.File());
    if (result.ok && !file.Close()) {
        result.ok = false;
        result.problem = "cannot write the text";
    }
    if (!result.ok) {
        file.Remove();
    }
    return result;
}

// One document's failure of the host's own (no memory for a text held until its turn) stays that
// document's, and the others are still converted.
ConversionResult ConvertOne(const Plan& plan, const Input& input, bool toMemory,
                            const std::string& preamble = {}) {
    try {
        return ConvertFile(plan, input, toMemory, preamble);
    } catch (const std::bad_alloc&) {
        ConversionResult result;
        result.ok = false;
        result.problem = "out of memory";
        return result;
    } catch (const std::exception& error) {
        ConversionResult result;
        result.ok = false;
        result.problem = error.what();
        return result;
    }
}

// Standard output's part around one text: the header before it, a line end after it.
class StandardOutput {
public:
    explicit StandardOutput(const Plan& plan) : plan_(plan) {}

    // The --header line for a text, with a blank line before all but the first, as head writes
    // them; empty without --header.
    std::string Header(const Input& input) const {
        if (!plan_.outputFolder.empty() || !plan_.header) {
            return {};
        }
        const std::string shown = input.standardInput ? "standard input" : input.name;
        return std::string(first_ ? "" : PlatformLineEnd()) + "==> " + shown +
               " <==" + PlatformLineEnd();
    }
    // A text written in memory, with its header unless the document failed before any text.
    void Write(const Input& input, const ConversionResult& result) {
        if (!plan_.outputFolder.empty()) {
            return;
        }
        if (result.wroteAny) {
            const std::string header = Header(input);
            std::fwrite(header.data(), 1, header.size(), stdout);
        }
        std::fwrite(result.text.data(), 1, result.text.size(), stdout);
        After(result);
    }
    // The line end after a text that lacks one, among several.
    void After(const ConversionResult& result) {
        if (!plan_.outputFolder.empty()) {
            return;
        }
        if (result.wroteAny) {
            first_ = false;
        }
        if (plan_.separate && !result.endsWithLineEnd) {
            std::fputs(plan_.raw ? "\r" : PlatformLineEnd(), stdout);
        }
        std::fflush(stdout);
    }

private:
    const Plan& plan_;
    bool first_ = true;
};

int Report(const Input& input, const ConversionResult& result, ProgressLine& progress) {
    progress.Advance(input.size != 0 ? input.size : result.bytesRead);
    if (result.ok) {
        return kExitDone;
    }
    progress.Clear();
    Complain(input.name + ": " + result.problem);
    return kExitSomeFailed;
}

// Documents one after another, each text streamed straight to its place.
int ConvertInTurn(const Plan& plan, ProgressLine& progress) {
    StandardOutput output(plan);
    int status = kExitDone;
    for (const Input& input : plan.inputs) {
        const ConversionResult result = ConvertOne(plan, input, false, output.Header(input));
        output.After(result);
        status = std::max(status, Report(input, result, progress));
    }
    return status;
}

// N documents at once on N threads (the streams are independent). Texts for standard output are
// held in memory until their turn, so that they come out in order; messages too.
int ConvertAtOnce(const Plan& plan, int jobs, ProgressLine& progress) {
    const size_t count = plan.inputs.size();
    std::vector<std::optional<ConversionResult>> results(count);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<size_t> next{0};

    auto work = [&]() {
        for (size_t i = next++; i < count; i = next++) {
            ConversionResult result = ConvertOne(plan, plan.inputs[i], true);
            std::lock_guard<std::mutex> guard(lock);
            results[i] = std::move(result);
            ready.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs && static_cast<size_t>(t) < count; ++t) {
        threads.emplace_back(work);
    }

    StandardOutput output(plan);
    int status = kExitDone;
    for (size_t i = 0; i < count; ++i) {
        ConversionResult result;
        {
            std::unique_lock<std::mutex> guard(lock);
            ready.wait(guard, [&] { return results[i].has_value(); });
            result = std::move(*results[i]);
            results[i].reset();
        }
        output.Write(plan.inputs[i], result);
        status = std::max(status, Report(plan.inputs[i], result, progress));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return status;
}

} // namespace

int Run(const std::vector<std::string>& args) {
    Options options;
    std::string problem;
    switch (ParseCommandLine(args, options, problem)) {
    case CommandLineResult::Help:
        std::fputs(kUsage, stdout);
        return kExitDone;
    case CommandLineResult::Version:
        std::fputs(kVersion, stdout);
        return kExitDone;
    case CommandLineResult::Wrong:
        Complain(problem);
        std::fputs("Try 'siftcat --help' for more information.\n", stderr);
        return kExitWrongUse;
    case CommandLineResult::Run:
        break;
    }
    if (!options.inputEncoding.empty() && !IsUtf8Name(options.inputEncoding) &&
        !CharsetText::Open(options.inputEncoding)) {
        Complain("unknown encoding '" + options.inputEncoding + "'");
        return kExitWrongUse;
    }

    FilterSet filters;
    const bool loaded = options.filter.empty()
                            ? filters.LoadInstalled(problem)
                            : filters.LoadOnly(PathFromUtf8(options.filter), options.type, problem);
    if (!loaded) {
        Complain(problem);
        return kExitWrongUse;
    }

    Plan plan;
    plan.conversion.filters = &filters;
    plan.conversion.type = options.type;
    plan.conversion.form.raw = options.raw;
    plan.conversion.form.inputEncoding = options.inputEncoding;
    plan.inputs = ListInputs(options.inputs, options.recursive,
                             options.type.has_value() || !options.filter.empty());
    plan.outputFolder =
        options.outputFolder.empty() ? fs::path() : PathFromUtf8(options.outputFolder);
    plan.separate = plan.inputs.size() > 1 || options.header;
    plan.header = options.header;
    plan.raw = options.raw;

    if (!plan.outputFolder.empty()) {
        std::error_code error;
        fs::create_directories(plan.outputFolder, error);
        if (error && !fs::is_directory(plan.outputFolder)) {
            Complain(options.outputFolder + ": cannot make the folder: " + error.message());
            return kExitWrongUse;
        }
    }

    uint64_t totalBytes = 0;
    for (const Input& input : plan.inputs) {
        totalBytes += input.size;
    }
    ProgressLine progress(plan.inputs.size(), totalBytes,
                          !plan.outputFolder.empty() && plan.inputs.size() > 1 &&
                              StandardErrorIsTerminal());
    const int status = options.jobs > 1 && plan.inputs.size() > 1
                           ? ConvertAtOnce(plan, options.jobs, progress)
                           : ConvertInTurn(plan, progress);
    progress.Clear();
    return status;
}

} // namespace siftcat
