// The bulk decoder against the plain step-by-step one, in lockstep (Lockstep.h), on each walk
// the processor can run. Documents: the real corpus and generated code mixes with groups
// straddling chunks, bad group sizes, suppression, Cyrillic, declared-size cut-offs and callback
// failures, under random buffer and delivery sizes.
#include "CorpusFiles.h"
#include "DocumentBuilder.h"
#include "Lockstep.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace docsifttest {
namespace {

// Generated documents: a random mix of every kind of code, from a seeded generator.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    // The modulo is taken on the engine's raw output, so the result runs from 0 to bound - 1 and
    // bound must not be zero. Each call uses up one draw, so adding or moving a call changes
    // everything generated after it for the same seed.
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }
    char AnyByte() { return static_cast<char>(Below(256)); }

    std::string Bytes(uint32_t length) {
        std::string bytes;
        for (uint32_t i = 0; i < length; ++i) {
            bytes += AnyByte();
        }
        return bytes;
    }

    // Mostly letters, spaces and line ends, with every other one-byte code now and then.
    std::string Text(uint32_t length) {
        std::string text;
        for (uint32_t i = 0; i < length; ++i) {
            const uint32_t pick = Below(100);
            if (pick < 70) {
                // 0x21 plus 0 to 0x5D gives 0x21 to 0x7E, the printable characters without the
                // space.
                text += static_cast<char>(0x21 + Below(0x5E));
            } else if (pick < 80) {
                text += static_cast<char>(0x01 + Below(0x20));
            } else if (pick < 90) {
                text += static_cast<char>(0x80 + Below(2));
            } else {
                // The codes 0xD0 to 0xFE begin groups of several bytes, so they are left out here
                // and come from Piece instead.
                const uint32_t code = Below(0xD1); // 0x00-0xCF, or 0xD0 standing for 0xFF
                text += static_cast<char>(code == 0xD0 ? 0xFF : code);
            }
        }
        return text;
    }

    // One draw picks the kind by rising thresholds, so each kind's share is the gap to the
    // threshold before it: 40 in 100 text, 15 variable groups, 15 extended characters, and 10 each
    // for suppression, fixed groups and raw bytes.
    std::string Piece() {
        const uint32_t pick = Below(100);
        if (pick < 40) {
            return Text(1 + Below(Chance(10) ? 3000 : 60));
        }
        if (pick < 55) {
            const uint8_t code = static_cast<uint8_t>(0xD0 + Below(0x20));
            if (Chance(85)) {
                // At most 4999 bytes of contents, so the size with its four-byte head still fits
                // the 16-bit field.
                return VariableGroup(code, Bytes(Below(Chance(5) ? 5000 : 40)));
            }
            // Sizes below the head, or not matching the contents.
            const uint16_t size = static_cast<uint16_t>(Chance(50) ? Below(4) : Below(0x10000));
            // The size is either 0 to 3, less than the head itself, or any 16-bit value beside at
            // most 19 bytes of contents. A large one claims the pieces that follow as part of the
            // group.
            return VariableGroupSized(code, size, Bytes(Below(20)));
        }
        if (pick < 70) {
            // Set 1 is listed twice and so comes up in two draws of nine. The elements are single
            // bytes, which is why sizeof alone serves as the count below.
            static constexpr uint8_t kSets[] = {0, 1, 1, 4, 8, 10, 2, 11, 255};
            const uint8_t number = static_cast<uint8_t>(Chance(10) ? 255 : Below(90));
            return ExtendedChar(number, kSets[Below(sizeof kSets)]);
        }
        if (pick < 80) {
            // Mostly type 0, which opens, or 1, which closes; one draw in ten also lets in types 2
            // and 3.
            return Suppression(static_cast<uint8_t>(Chance(10) ? Below(4) : Below(2)));
        }
        if (pick < 90) {
            // Below(13) keeps the code within 0xF2 to 0xFE, the range FixedGroup's length table
            // covers.
            return FixedGroup(static_cast<uint8_t>(0xF2 + Below(13)), AnyByte());
        }
        return Bytes(1 + Below(8)); // anything, including codes cut short
    }

    std::string Document() {
        WordPerfectDocument document;
        static constexpr uint32_t kLengths[] = {0, 50, 3000, 70000, 140000, 250000};
        const uint32_t length = kLengths[Below(sizeof kLengths / sizeof kLengths[0])];
        // Stops at the first piece that reaches the target, so the codes may run past it by part
        // of a piece. A target of 0 leaves the document area empty unless the suppression block
        // below adds to it.
        while (document.codes.size() < length) {
            document.codes += Piece();
        }
        if (Chance(5)) {
            // Suppression nested around the depth's limit, and closed again.
            const uint32_t opens = 254 + Below(5);
            for (uint32_t i = 0; i < opens; ++i) {
                document.codes += Suppression(0);
            }
            document.codes += Text(20);
            // Up to two fewer closes than opens, so the text that follows may still be suppressed.
            // With 256 opens and a draw of 2, 254 closes leave two of them unmatched.
            for (uint32_t i = 0, closes = opens - Below(3); i < closes; ++i) {
                document.codes += Suppression(1);
            }
            document.codes += Text(20);
        }
        if (Chance(40)) {
            Packet packet{6, NamePacketData(Chance(75) ? "Cyrillic" : "Latin"), {}, {}};
            if (Chance(20)) {
                // A packet with its own offset does not push the document area back, which then
                // starts at 544 by default. Build writes packets after the codes, so in a long
                // document this one overwrites part of them.
                packet.offset = 65536 + Below(4000); // beyond the first chunk
            }
            document.packets.push_back(packet);
        }
        if (Chance(15)) {
            // Offsets start just above 512, so a low one falls inside the index area. Build writes
            // the codes after the index, and they then replace its entries.
            document.documentOffset = 513 + Below(Chance(50) ? 2000 : 140000);
        }
        if (Chance(20)) {
            // Build takes the default declared size before it appends these bytes, so they lie
            // outside the declared document.
            document.trailing = Bytes(Below(70000));
        }
        std::string bytes = document.Build();
        if (Chance(15)) {
            // A declared size that cuts the document short.
            const uint32_t declared = 600 + Below(static_cast<uint32_t>(bytes.size()));
            // The draw runs from 600 to 599 more than the file's length, so the declared size can
            // also fall before the document area or beyond the end of the file.
            bytes = Patched(bytes, 20, declared, 4);
        }
        if (Chance(5)) {
            bytes = Patched(bytes, 10, 3, 1); // not recognised: raw copy
        }
        return bytes;
    }

    int32_t Size(uint32_t largest) {
        static constexpr int32_t kSizes[] = {1, 2, 3, 5, 64, 4095, 4096, 65535, 65536, 65537};
        if (Chance(30)) {
            return static_cast<int32_t>(1 + Below(largest));
        }
        // These sizes sit on and around 4096 and 65536, besides a few tiny ones, and they ignore
        // `largest`: Size(65536) can return 65537. Zero is never returned.
        return kSizes[Below(sizeof kSizes / sizeof kSizes[0])];
    }

    Schedule Host() {
        Schedule schedule;
        for (uint32_t i = 0, n = 1 + Below(3); i < n; ++i) {
            schedule.bufferSizes.push_back(Chance(5) ? 1 << 20 : Size(100000));
        }
        if (Chance(50)) {
            for (uint32_t i = 0, n = 1 + Below(3); i < n; ++i) {
                schedule.deliveries.push_back(Size(65536));
            }
        }
        static constexpr int32_t kCodes[] = {5, 13, 10001};
        // Drawn even when no failure is used below, so the number of draws does not depend on that
        // choice. The failing call is one of the first eight.
        filterhost::CallbackFailure failure{static_cast<int32_t>(1 + Below(8)), kCodes[Below(3)]};
        const uint32_t pick = Below(100);
        // A tenth of the schedules fail a read and a tenth a seek, never both.
        if (pick < 10) {
            schedule.readFailure = failure;
        } else if (pick < 20) {
            schedule.seekFailure = failure;
        }
        return schedule;
    }

private:
    std::mt19937 random_;
};

class Differential : public testing::TestWithParam<filter::InstructionSet> {
protected:
    void SetUp() override {
        // The comparison relies on the enumerators being ordered from the least to the most
        // capable set. Skipping in SetUp keeps the test body from running, which would otherwise
        // execute instructions the processor lacks.
        if (GetParam() > filter::isa_detail::SupportedInstructionSet()) {
            GTEST_SKIP() << "this processor lacks " << filter::InstructionSetName(GetParam());
        }
    }
};

TEST_P(Differential, GeneratedDocuments) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // A new generator for each seed, so a failing seed can be run again alone. The document
        // has to be drawn before the schedule to get the same pair.
        Generator generator(seed);
        const std::string bytes = generator.Document();
        const Schedule schedule = generator.Host();
        ASSERT_EQ(CompareDecoders(bytes, schedule, GetParam()), "")
            << "seed " << seed << ", " << bytes.size() << " bytes, " << Describe(schedule);
    }
}

TEST_P(Differential, CorpusDocuments) {
    const std::vector<CorpusDocument> corpus = LoadCorpus(DOCSIFT_CORPUS_DIR);
    if (corpus.empty()) {
        GTEST_SKIP() << "no WordPerfect documents in " << DOCSIFT_CORPUS_DIR;
    }
    // Shared by the whole corpus, so a document's random schedule depends on how many documents
    // come before it.
    Generator generator(7);
    for (const CorpusDocument& document : corpus) {
        std::vector<Schedule> schedules = {
            {{65536}, {}, {}, {}}, {{1}, {}, {}, {}}, {{7, 4096}, {13, 65535}, {}, {}}};
        schedules.push_back(generator.Host());
        for (const Schedule& schedule : schedules) {
            // Declared inside the loop because CompareDecoders appends to it.
            std::string text;
            ASSERT_EQ(CompareDecoders(document.bytes, schedule, GetParam(), &text), "")
                << document.name << ", " << Describe(schedule);
            // Call 0 means no failure is planned. With one planned, the run may stop before any
            // text is delivered, so an empty text proves nothing.
            if (schedule.readFailure.call == 0 && schedule.seekFailure.call == 0) {
                EXPECT_FALSE(text.empty()) << document.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, Differential,
                         testing::Values(filter::InstructionSet::Portable,
                                         filter::InstructionSet::Sse2,
                                         filter::InstructionSet::Avx2),
                         [](const testing::TestParamInfo<filter::InstructionSet>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores.
                             return std::string(filter::InstructionSetName(info.param));
                         });

} // namespace
} // namespace docsifttest
