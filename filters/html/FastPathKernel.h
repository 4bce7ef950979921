// The fast path's kernel, written once over a `Lanes` type that gives the byte tests and the
// packing of one block: FastPathPortable.cpp, FastPathSse2.cpp and FastPathAvx2.cpp each define
// their Lanes, then include this file inside their instruction-set region. Everything here has
// internal linkage, so code built for one instruction set is never shared with another file; the
// headers it relies on are included by those files before their region starts.
//
// Two courses:
// - Spoken text (BodyRun): text, tags and entities a block at a time with bit masks, no loop over
//   the bytes. Every "<" and ">" pairing, text byte kept or dropped, line break or space of a tag
//   is a bit operation on the block's masks (see BodyRun); the kept bytes are packed and the few
//   bytes that the markup writes are put in place afterwards. It leaves at a tag or entity it
//   does not take: "<!", "<>", a script tag, a head rule's tag, an entity that does not end in its
//   block or ends at "&".
// - Everything else the fast path takes (silent text, a tag's text, a comment): runs found a block
//   at a time, with the tag finished by FinishTag as the reference finishes it.
#ifndef TAGSIFT_FAST_PATH_LANES
#error "define the Lanes of the instruction set before including FastPathKernel.h"
#endif

namespace tagsift {

namespace {

using Mask = typename Lanes::Mask;
constexpr int kBlock = Lanes::kBlock;
static_assert(kBlock == 8 * static_cast<int>(sizeof(Mask)));

// Bytes read past a block: the word after a "<" at the block's last byte and its test.
constexpr int kReadAhead = 16;
static_assert(kBlock + kReadAhead <= kFastPathMinInput);
static_assert(kBlock <= kFastPathMinRoom);

inline int LowestBit(Mask m) noexcept {
    if constexpr (sizeof(Mask) == 8) {
        return __builtin_ctzll(m);
    } else {
        return __builtin_ctz(m);
    }
}

// The bits below `n`, 0 to kBlock.
inline Mask Below(int n) noexcept {
    return n >= kBlock ? ~Mask{0} : (Mask{1} << n) - 1;
}

// A carry between blocks, 0 or 1. A byte on i686: GCC keeps the block loop's carries on the stack
// there, and a byte's carry out is stored by SETC itself, where a word's took a zero extension and
// a store.
#if defined(__i386__)
using Carry = unsigned char;
#else
using Carry = Mask;
#endif

// a + b + carryIn (0 or 1); carryOut gets the carry out of the top bit. On x86 one add with
// carry, the carry in put into the flag and the carry out read off it. On x86-64 written out:
// from the builtin GCC stored each sum to the stack through a pointer it kept there, and widened
// each carry with a byte load and a zero extension. A carry of 0 or 1 in a register keeps its
// upper bits zero when only its low byte is set.
inline Mask AddWithCarry(Mask a, Mask b, Carry carryIn, Carry& carryOut) noexcept {
#if defined(__x86_64__)
    static_assert(sizeof(Mask) == 8);
    Mask total = a;
    Mask carry = carryIn;
    asm("addb $0xff, %b[carry]\n\t"
        "adcq %[b], %[total]\n\t"
        "setc %b[carry]"
        : [total] "+r"(total), [carry] "+r"(carry)
        : [b] "r"(b)
        : "cc");
    carryOut = carry;
    return total;
#elif defined(__i386__)
    static_assert(sizeof(Mask) == 4);
    unsigned int total;
    carryOut = __builtin_ia32_addcarryx_u32(carryIn, a, b, &total);
    return static_cast<Mask>(total);
#else
    const Mask sum = a + b;
    const Mask total = sum + carryIn;
    carryOut = static_cast<Mask>((sum < a) | (total < sum));
    return total;
#endif
}

// WordKeep of `head`, the eight bytes after the "<" at bit t, read off the block's mask of bytes
// that end a word (32 or less, ">") while the end or eight bytes of the word lie in the block.
// The word's length picks the mask from kWordKeep: one load, no slower to arrive than the four
// dependent shifts that would build it, and five instructions fewer per candidate. On x86-64 the
// bit set past the head caps the length at 8 without a test.
[[gnu::always_inline]] inline uint64_t NameKeep(Mask wordEnds, int t, uint64_t head) noexcept {
    const Mask rest = (wordEnds >> t) >> 1;
#if defined(__x86_64__)
    if (rest != 0 || t + 9 <= kBlock) [[likely]] {
        return kWordKeep.mask[LowestBit(rest | 0x100)]; // the word's length, at most 8
    }
    return WordKeep(head);
#else
    if (rest != 0) {
        const int at = LowestBit(rest);
        return kWordKeep.mask[at < 8 ? at : 8];
    }
    return t + 9 <= kBlock ? ~uint64_t{0} : WordKeep(head);
#endif
}

// The first byte in [pos, end) of those that `test` marks in a block, or end.
template <typename Test>
int32_t FindFirst(const uint8_t* win, int32_t pos, int32_t end, Test test) {
    for (; end - pos >= kBlock; pos += kBlock) {
        const Mask found = test(win + pos);
        if (found != 0) {
            return pos + LowestBit(found);
        }
    }
    for (; pos < end; ++pos) {
        if ((test.Byte(win[pos])) != 0) {
            return pos;
        }
    }
    return end;
}

struct MarkupTest {
    Mask operator()(const uint8_t* p) const noexcept {
        const typename Lanes::Masks m = Lanes::Classify(p);
        return m.lt | m.amp;
    }
    bool Byte(uint8_t c) const noexcept { return c == '<' || c == '&'; }
};

struct TagEndTest {
    Mask lessToo; // all ones in a script, where "<" starts the tag afresh
    Mask operator()(const uint8_t* p) const noexcept {
        const typename Lanes::Masks m = Lanes::Classify(p);
        return m.gt | (m.lt & lessToo);
    }
    bool Byte(uint8_t c) const noexcept { return c == '>' || (c == '<' && lessToo != 0); }
};

struct DashTest {
    Mask operator()(const uint8_t* p) const noexcept { return Lanes::Equal(p, '-'); }
    bool Byte(uint8_t c) const noexcept { return c == '-'; }
};

// Inside a tag: appends the bytes up to the first ">" (or, in a script, "<") to the tag text,
// folded to upper case and cut at its capacity. Returns the position of that byte, or end.
int32_t CollectTag(ShortString& tag, const uint8_t* win, int32_t pos, int32_t end, bool inScript) {
    const int32_t stop = FindFirst(win, pos, end, TagEndTest{inScript ? ~Mask{0} : 0});
    int length = tag.length;
    for (; pos + kBlock <= stop && length + kBlock <= ShortString::kCapacity; pos += kBlock) {
        Lanes::StoreUpperCase(tag.bytes + length, win + pos);
        length += kBlock;
    }
#if defined(__x86_64__)
    // The rest of the tag as one more block where the text and the window have room for it: the
    // bytes past the tag's end are stored too, above the text's length, which no reader looks at.
    // The byte loop cost a branch per byte and a wrong guess at its end.
    if (pos < stop && pos + kBlock <= end && length + kBlock <= ShortString::kCapacity) {
        Lanes::StoreUpperCase(tag.bytes + length, win + pos);
        length += stop - pos;
        pos = stop;
    }
#endif
    for (; pos < stop && length < ShortString::kCapacity; ++pos) {
        tag.bytes[length++] = UpperCaseTable[win[pos]];
    }
    tag.length = static_cast<uint8_t>(length);
    return stop;
}

// The tag candidates of the blocks of a run. Lanes that give a block's pairs apart from its "<"
// (TagPairs) have them read one block ahead: the branch on whether a block has candidates then
// finds its answer waiting rather than behind the pair tests, and when its guess fails, which it
// does on many blocks, it is undone the sooner.
template <typename L> constexpr bool kReadsPairsAhead = requires {
    L::kPairsAhead;
};

template <typename L, bool kAhead = kReadsPairsAhead<L>> struct BlockCandidates {
    Mask ahead = 0;
    BlockCandidates(const uint8_t* p, const uint8_t* lastBlock) noexcept {
        if (p <= lastBlock) {
            ahead = L::TagPairs(p);
        }
    }
    // The pairs of the block at p; reads those of the next block when the window holds it.
    Mask Pairs(const uint8_t* p, const uint8_t* lastBlock) noexcept {
        const Mask here = ahead;
        if (p + kBlock <= lastBlock) [[likely]] {
            ahead = L::TagPairs(p + kBlock);
        }
        return here;
    }
    static Mask Of(const uint8_t*, Mask openers, Mask pairs) noexcept { return openers & pairs; }
};

template <typename L> struct BlockCandidates<L, false> {
    BlockCandidates(const uint8_t*, const uint8_t*) noexcept {}
    static Mask Pairs(const uint8_t*, const uint8_t*) noexcept { return 0; }
    static Mask Of(const uint8_t* p, Mask openers, Mask) noexcept {
        return L::TagCandidates(p, openers);
    }
};

#if defined(__i386__)
// The classes of the candidate whose bytes after "<" are at q (the "<" at bit t), with the head
// rule's bit also set when the tag leaves ("<!", "<>", a script tag). TagWordClasses's lookup and
// the tests for leaving on the eight bytes as two 32-bit halves: as one 64-bit value GCC stored its
// halves to the stack and read them back between the steps. A word that does not end within eight
// bytes of the block takes TagClassesAt itself.
[[gnu::always_inline]] inline uint32_t CandidateClasses(const TagWordTable& words, const uint8_t* q,
                                                        Mask wordEnds, int t) noexcept {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, q, sizeof low);
    std::memcpy(&high, q + 4, sizeof high);
    const uint32_t foldedLow = low | static_cast<uint32_t>(kFoldBits);
    const uint32_t foldedHigh = high | static_cast<uint32_t>(kFoldBits);
    const Mask rest = (wordEnds >> t) >> 1;
    uint32_t classes;
    if (rest != 0 && LowestBit(rest) < 8) [[likely]] {
        const uint64_t keep = kWordKeep.mask[LowestBit(rest)];
        const uint32_t wordLow = foldedLow & static_cast<uint32_t>(keep);
        const uint32_t wordHigh = foldedHigh & static_cast<uint32_t>(keep >> 32);
        const TagWordEntry& entry = words.slots[TagWordSlot((uint64_t{wordHigh} << 32) | wordLow)];
        const uint32_t differ = (static_cast<uint32_t>(entry.word) ^ wordLow) |
                                (static_cast<uint32_t>(entry.word >> 32) ^ wordHigh);
        classes = entry.classes & (0u - static_cast<uint32_t>(differ == 0));
    } else {
        const uint64_t head = LoadEight(q);
        classes = TagClassesAt(words, q, head, NameKeep(wordEnds, t, head));
    }
    const bool script = SpellsScript(foldedLow, foldedHigh);
    const auto first = static_cast<uint8_t>(low);
    return classes | (static_cast<uint32_t>((first == '!') | (first == '>') | script) << 1);
}
#endif

// What the tags opened in a block (a "<" at each bit of `openers`) do: which of them break the
// line, and which leave the fast path ("<!", "<>", a script tag, in the head a head rule's tag).
// `wordEnds` marks the block's bytes that end a tag's first word (32 or less, ">").
struct OpenerClasses {
    Mask breaks;
    Mask leave;
};

[[gnu::always_inline]] inline OpenerClasses
ClassifyOpeners(const uint8_t* p, Mask openers, Mask wordEnds, bool inHead, Mask pairs) noexcept {
    // What follows each "<" decides whether it stays here and whether it breaks the line. The
    // lanes narrow down which tags need the tests (TagPairs.h) to candidates; every tag that
    // breaks the line, takes a head rule or leaves is one. `pairs`: the block's pairs when read
    // ahead (BlockCandidates).
    const Mask candidates = BlockCandidates<Lanes>::Of(p, openers, pairs);
    if (candidates == 0) [[likely]] {
        return {0, 0}; // most blocks: laid out as the straight path
    }
    // One pass over each candidate: the first word is looked up once for both the line break
    // and the head rules, and the bits are shifted in rather than chosen: whether a tag breaks
    // the line is a guess a branch would get wrong half of the time. The same pass tests for
    // leaving.
    static_assert(kTagBreaks == 1 && kTagHeadRule == 2);
    const TagWordTable& words = TagWordTableFor(inHead);
    Mask breakOpen = 0;
    Mask leaveAt = 0;
    for (Mask o = candidates; o != 0; o &= o - 1) {
        const int t = LowestBit(o);
        const uint8_t* const q = p + t + 1;
#if defined(__i386__)
        const uint32_t classes = CandidateClasses(words, q, wordEnds, t);
        breakOpen |= static_cast<Mask>(classes & kTagBreaks) << t;
        if (classes > kTagBreaks) [[unlikely]] {
            // The block is cut at the first tag that leaves, so the later ones need no answer:
            // one rare branch rather than a mask gathered on every candidate.
            leaveAt = Mask{1} << t;
            break;
        }
#else
        const uint64_t head = LoadEight(q);
        const uint32_t classes = TagClassesAt(words, q, head, NameKeep(wordEnds, t, head));
        breakOpen |= static_cast<Mask>(classes & kTagBreaks) << t;
        Mask leave = classes >> 1;
        const auto first = static_cast<uint8_t>(head);
        leave |= (first == '!') | (first == '>') | SpellsScript(head);
        leaveAt |= leave << t;
#endif
    }
    return {breakOpen, leaveAt};
}

// The entities in the text of a block, one at each "&" of `amps` not inside an earlier one's
// name: the bytes they drop, the bytes after which the last byte written is above 32, the "&"
// that take their values, and the first "&" left to the reference (kBlock when none).
struct BlockEntities {
    Mask bytes;
    Mask above;
    Mask decoded;
    int cutAt;
    int count;
    struct {
        int at;
        uint8_t value;
    } values[kBlock / 2];
};

// Out of line: few blocks hold an entity, and the loop that finds them would take registers
// from the block loop. `nameEnds` marks the block's bytes that end a name but ";" (32 or less,
// "<", ">", "&"): each name's end is read off the mask rather than found byte by byte, a loop
// whose length a branch would guess wrong.
[[gnu::noinline]] void FindEntities(const uint8_t* p, Mask amps, Mask nameEnds,
                                    BlockEntities& found) noexcept {
    found.bytes = 0;
    found.above = 0;
    found.decoded = 0;
    found.cutAt = kBlock;
    found.count = 0;
    const Mask ends = nameEnds | Lanes::Equal(p, ';');
    while (amps != 0) {
        const int a = LowestBit(amps);
        const Mask after = (ends >> a) >> 1;
        const int e = after != 0 ? a + 1 + LowestBit(after) : kBlock;
        if (e == kBlock || p[e] == '&') {
            found.cutAt = a; // left to the reference, which reads the name across blocks
            return;
        }
        const auto length = static_cast<uint8_t>(e - a - 1);
#if defined(__x86_64__)
        // The common names from their table, the rest from EntityValue. The name's eight bytes
        // lie in the block and its read-ahead.
        uint8_t value;
        if (!CommonEntityValue(p + a + 1, length, value)) {
            value = EntityValue(p + a + 1, length);
        }
#else
        const uint8_t value = EntityValue(p + a + 1, length);
#endif
        const int last = p[e] == '<' ? e - 1 : e; // a "<" opens a tag; the rest is dropped
        found.bytes |= Below(last + 1) & ~Below(a + 1);
        found.above |= static_cast<Mask>(value > kSpace) << last;
        found.decoded |= Mask{1} << a;
        found.values[found.count++] = {a, value};
        amps &= ~Below(last + 1);
    }
}

// Puts the entities' values over the "&" that the packing stored in their place.
[[gnu::noinline]] void PlaceEntityValues(uint8_t* stage, Mask keep,
                                         const BlockEntities& found) noexcept {
    for (int i = 0; i < found.count; ++i) {
        stage[Lanes::PopCount(keep & Below(found.values[i].at))] = found.values[i].value;
    }
}

// A block's kept bytes and those of them that become a space or a CR, from its masks, its tags'
// first bytes (openers), last bytes (closers) and bytes (inTag), the openers that break the line,
// its text and entities (decoded: their "&", entityAbove: their last bytes when they write above
// 32). Updates the carries into the next block: whether the last byte written is above 32, and
// whether the open tag writes and breaks the line.
struct BlockKeep {
    Mask keep;
    Mask spaces;
    Mask breaks;
};

[[gnu::always_inline]] inline BlockKeep KeepOfBlock(const typename Lanes::Masks& m, Mask openers,
                                                    Mask closers, Mask inTag, Mask breakOpen,
                                                    Mask text, Mask entityAbove, Mask decoded,
                                                    Mask& above, Carry& tagWrites,
                                                    Carry& tagBreaks) noexcept {
    const Mask defined = (text & ~m.blank) | entityAbove; // bytes after which LastOut > 32
    const Mask aboveBefore = (defined << 1) | above;
    const Mask keepText = text & (~m.blank | aboveBefore);
    const Mask tagBytes = inTag & ~closers;
    const Mask writeOpen = breakOpen | (openers & aboveBefore);
    const Mask writeClose = AddWithCarry(tagBytes, writeOpen, tagWrites, tagWrites) & closers;
    const Mask breakClose = AddWithCarry(tagBytes, breakOpen, tagBreaks, tagBreaks) & closers;
    above = defined >> (kBlock - 1);
    const Mask keep = keepText | writeClose | decoded;
    const Mask breaks = breakClose & keep;
    return {keep, (writeClose & keep) ^ breaks, breaks};
}

// Spoken text from pos, in blocks while the window holds a block and its read-ahead and the
// output has room for a block. Returns the position where the reference goes on, in text.
// A block's text is packed straight into the output: Lanes::Pack stores whole registers, within
// a block's length from where it writes, and the bytes past the written count are the caller's
// scratch as long as they lie below the buffer's size. Pack is told when no ">" of the block is
// text: every kept ">" then ends a tag and is at `spaces` or `breaks`, and every byte there is one.
//
// Per block, with one mask bit per byte:
// - Tags. After every ">" the scanner is in text (a ">" in a tag ends it, one in text is text),
//   so the ">" that ends a tag is the first after a "<" that follows the previous ">". Adding the
//   "<" bits to the mask of all bytes but ">" does exactly that pairing: a carry starts at each
//   "<" in text, runs over the tag's bytes (other "<" included) and stops at its ">". The carries
//   mark the tag's bytes after its "<"; a "<" without a carry into it opens a tag. A carry out of
//   the block is a tag still open, carried into the next block.
// - Text. A byte of text is kept unless it is white space and the byte last written is 32 or
//   less: that is the byte before it when that one is text, 32 or less after a tag's ">", the
//   value after an entity.
// - A tag's ">" writes a CR for a break tag, else a space when the byte before its "<" left the
//   last byte written above 32. Both are known at the "<"; a second addition carries them over
//   the tag's bytes to its ">", in the same block or the next.
// - An entity writes its value at its "&"; its name and the byte that ended it are dropped.
//
// Out of line: the 32-bit build inlined it into FastPath, where the block loop shared a frame and
// registers with the other courses and ran a sixth slower.
[[gnu::noinline]] int32_t BodyRun(HtmlFilterState& s, int32_t pos, int32_t end, uint8_t* out,
                                  int32_t& written, int32_t limit) noexcept {
    const uint8_t* const win = s.window;
    const bool inHead = s.inHead;
    // Pointers and their bounds rather than positions: fewer values live in the loop. The
    // buffer holds limit + 1 bytes.
    const uint8_t* p = win + pos;
    const uint8_t* const lastBlock = win + end - (kBlock + kReadAhead);
    uint8_t* const outBefore = out + written;
    uint8_t* o = outBefore;
    uint8_t* const lastOut = out + limit + 1 - kBlock;
    // Carried from block to block, each 0 or 1: a tag is open, it writes, it breaks the line,
    // and the last byte written is above 32 (in text).
    Carry tagOpen = 0;
    Carry tagWrites = 0;
    Carry tagBreaks = 0;
    Mask above = s.lastOut > kSpace ? 1 : 0;
    BlockEntities entities;

    BlockCandidates<Lanes> candidatesOf(p, lastBlock);
    while (p <= lastBlock && o <= lastOut) {
#if defined(__i386__)
        // The block's pointer in a register: GCC otherwise kept it, and the next one, in three
        // stack slots, the loads of every block waiting on a store of the one before.
        asm("" : "+r"(p));
#endif
        const typename Lanes::Masks m = Lanes::Classify(p);
        const Mask pairs = candidatesOf.Pairs(p, lastBlock);

        const Mask notGreater = ~m.gt;
        Carry openAfter;
        const Mask carries = AddWithCarry(notGreater, m.lt, tagOpen, openAfter) ^ notGreater ^ m.lt;
        const Mask openers = m.lt & ~carries;
        const Mask closers = carries & m.gt;
        const Mask inTag = carries | openers;

        const OpenerClasses classes = ClassifyOpeners(p, openers, m.blank | m.gt, inHead, pairs);
        const Mask text = ~inTag;
        if ((classes.leave | (m.amp & text)) == 0) [[likely]] {
            // The usual block: all of it taken here, no entity.
            const BlockKeep k = KeepOfBlock(m, openers, closers, inTag, classes.breaks, text, 0, 0,
                                            above, tagWrites, tagBreaks);
            o += Lanes::Pack(o, p, k.keep, k.spaces, k.breaks, (m.gt & text) == 0);
            tagOpen = openAfter;
            p += kBlock;
            continue;
        }

        // The bytes before the first one left to the reference: all but in a block it leaves in.
        Mask cut = ~Mask{0};
        if (classes.leave != 0) {
            cut = (classes.leave - 1) & ~classes.leave;
        }
        // Entities in the text: found out of line.
        Mask cutText = text & cut;
        Mask entityAbove = 0;
        Mask decoded = 0;
        const Mask amps = m.amp & cutText;
        if (amps != 0) {
            FindEntities(p, amps, m.blank | m.lt | m.gt | m.amp, entities);
            entityAbove = entities.above;
            decoded = entities.decoded;
            cut &= Below(entities.cutAt);
            cutText &= ~(entities.bytes | decoded) & cut;
        }
        const BlockKeep k = KeepOfBlock(m, openers, closers, inTag, classes.breaks, cutText,
                                        entityAbove, decoded, above, tagWrites, tagBreaks);
        const Mask keep = k.keep & cut;
        const Mask breaks = k.breaks & cut;
        const auto count = Lanes::Pack(o, p, keep, k.spaces & cut, breaks, (m.gt & cutText) == 0);
        if (decoded != 0) {
            PlaceEntityValues(o, keep, entities);
        }
        o += count;
        if (cut != ~Mask{0}) {
            p += LowestBit(~cut);
            tagOpen = 0;
            break;
        }
        tagOpen = openAfter;
        p += kBlock;
    }
    if (tagOpen != 0) {
        // The reference takes the open tag from its "<". The tag holds no ">", and the ">" before
        // it ended an earlier tag or was text, so its "<" is the first after the last ">". Found
        // once here rather than followed block by block: whether a tag stays open past a block is
        // a guess a branch would often get wrong.
        const uint8_t* const start = win + pos;
        while (p > start && p[-1] != '>') {
            --p;
        }
        while (*p != '<') {
            ++p;
        }
    }
    if (o > outBefore) {
        s.lastOut = o[-1];
    }
    written = static_cast<int32_t>(o - out);
    return static_cast<int32_t>(p - win);
}

void FastPath(HtmlFilterState& s, uint8_t* out, int32_t& written, int32_t limit) noexcept {
    const uint8_t* const win = s.window;
    const int32_t end = s.windowLast + 1;
    int32_t pos = s.windowPos;
    while (end - pos >= kFastPathMinInput && written <= limit) {
        if (s.scanState == ScannerState::stText) {
            if (Speaking(s)) {
                if (limit - written >= kFastPathMinRoom) {
                    pos = BodyRun(s, pos, end, out, written, limit);
                }
                break;
            }
            pos = FindFirst(win, pos, end, MarkupTest{});
            // The usual "<" of a tag, as TagOpen takes it; the rest is the reference's.
            if (pos + 1 >= end || win[pos] != '<') {
                break;
            }
            const uint8_t c = win[pos + 1];
            if (c == '!' || c == '>' || (c == '<' && !s.notInScript)) {
                break;
            }
            s.tagText.Assign(UpperCaseTable[c]);
            s.scanState = ScannerState::stTag;
            pos += 2;
        } else if (s.scanState == ScannerState::stTag) {
            pos = CollectTag(s.tagText, win, pos, end, !s.notInScript);
            if (pos == end || win[pos] != '>') {
                break; // a "<" in a script: the reference starts the tag afresh
            }
            ++pos;
            s.scanState = ScannerState::stText;
            FinishTag(s, out, written);
        } else if (s.scanState == ScannerState::stComment) {
            pos = FindFirst(win, pos, end, DashTest{});
            break;
        } else {
            break;
        }
    }
    s.windowPos = pos;
}

} // namespace

} // namespace tagsift
