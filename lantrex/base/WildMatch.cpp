/*
 * Matches a Shift-JIS mask against a name and reports how far each side was consumed, not a plain
 * yes or no. v4_WildcmpPreSearch_Set first turns the mask into one flag entry per byte; Matcher
 * then walks mask and name together, taking literal runs, asterisks, optional letter rules and
 * question marks in turn. Behind an asterisk, a non-zero strategy weighs several places by
 * matching the rest of the mask recursively. v4_sjstrwildmatch builds and frees the flags itself,
 * while v4_sjstrwildmatch_pre borrows flags the caller built, so one mask can be run over many
 * names.
 */
#include "lantrex/base/WildMatch.h"

#include <cstdlib>
#include <cstring>

#include "lantrex/base/Itaiji.h"
#include "lantrex/base/SJisCType.h"
#include "lantrex/base/SJisConvert.h"
#include "lantrex/base/SJisString.h"

namespace lbase {

const char sjwildset[] = "*?\x81\x96\x81\x48";  // * ? ＊ ？
const char sjasterset[] = "*\x81\x96";
const char sjquestset[] = "?\x81\x48";

namespace {

constexpr unsigned kDai = 0x91E5;       // 大
constexpr unsigned kAza = 0x8E9A;       // 字
constexpr unsigned kFullAsterisk = 0x8196;
constexpr unsigned kFullQuestion = 0x8148;

// Half-width and full-width forms count as the same wildcard, here and in IsQuestion.
inline bool IsAsterisk(unsigned code) { return code == '*' || code == kFullAsterisk; }
inline bool IsQuestion(unsigned code) { return code == '?' || code == kFullQuestion; }
inline int AsciiLower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
inline std::uint16_t Code16(const char* p) { return static_cast<std::uint16_t>(sjlettercode(p)); }

// 大 followed by 字 gives 4, 字 gives 2.
std::uint32_t isoaza(unsigned code, const char* rest)
{
    // rest is the text behind the letter. 大 without a following 字 gives 0, so the 大 of 大阪 is not
    // taken for a prefix.
    if (code == kDai && *rest && sjletterlen(rest) == 2 && sjlettercode(rest) == kAza) return 4;
    if (code == kAza) return 2;
    return 0;
}

// The literal start of a text: up to a wildcard letter whatever the mode and, when asked, up
// to a variant or prefix letter.
std::uint32_t getnowildlen_jex(const char* text, bool stopAtVariants, std::uint32_t mode)
{
    const char* p = text;
    while (*p) {
        unsigned code = sjlettercode(p);
        int w = sjletterlen(p);
        // Wildcards end the run even when mode lacks kWild_Wildcards.
        if (IsAsterisk(code) || IsQuestion(code)) break;
        if (stopAtVariants) {
            if (isfuzzyletter(static_cast<std::uint16_t>(code), static_cast<std::int32_t>(mode))) break;
            if ((mode & kWild_IgnoreCase) && w == 1 && issjupper(static_cast<int>(code))) break;
            if (mode & kWild_Prefix) {
                if (code == kAza) break;
                // 大 stops the run before 字 and also at the end of the text; before another letter
                // this test lets it pass.
                if (code == kDai && (!p[w] || (sjletterlen(p + w) == 2 && sjlettercode(p + w) == kAza))) break;
            }
        }
        p += w;
    }
    return static_cast<std::uint32_t>(p - text);
}

// A leading run of question letters, in bytes; 0 when there is none or nothing follows it.
std::uint32_t getquestlen(const char* text, std::uint32_t* letters)
{
    std::uint32_t bytes = 0, count = 0;
    while (text[bytes] && IsQuestion(sjlettercode(text + bytes))) {
        bytes += static_cast<std::uint32_t>(sjletterlen(text + bytes));
        ++count;
    }
    if (count == 0 || !text[bytes]) bytes = count = 0;
    if (letters) *letters = count;
    return bytes;
}

std::uint32_t CountLetters(const char* from, const char* to)
{
    std::uint32_t n = 0;
    for (const char* p = from; p < to && *p; p += sjletterlen(p)) ++n;
    return n;
}

// Rule P: the variant-aware common prefix of mask and name, both advancing alike.
std::uint32_t v4_sjstrnmatchlen_jex_pre(const WildLetterInfo* info, const char* mask, const char* name,
                                        std::uint32_t limit, std::uint32_t options)
{
    // One offset serves both texts, because every accepted pair has the same width. The limit is
    // tested between letters, so a two-byte letter may end one byte past it.
    std::uint32_t k = 0;
    while (k < limit && mask[k] && name[k]) {
        const char* a = mask + k;
        const char* b = name + k;
        int wa = sjletterlen(a), wb = sjletterlen(b);
        if (a[0] == b[0]) {
            if (wa == 1 && wb == 1) {
                k += 1;
                continue;
            }
            if (wa == 2 && wb == 2 && a[1] == b[1]) {
                k += 2;
                continue;
            }
        }
        if (wa == 2 && wb == 2) {
            // info is aligned with mask, so k indexes both; a letter without the variant flag had
            // its one chance in the exact comparison above. Without info, each differing two-byte
            // pair is tried.
            if (info && !(info[k].flags & kWL_Variant)) break;
            if (fuzzymatchletter(Code16(a), Code16(b), static_cast<std::int32_t>(options)) < 1) break;
            k += 2;
            continue;
        }
        // Case folding here covers ASCII letters only; two-byte letters depend on
        // fuzzymatchletter.
        if (wa == 1 && wb == 1 && (options & kWild_IgnoreCase) &&
            AsciiLower(static_cast<unsigned char>(a[0])) == AsciiLower(static_cast<unsigned char>(b[0]))) {
            k += 1;
            continue;
        }
        break;
    }
    return k;
}

// Runs one mask over one name. Match drives the walk, SearchBetterMatch picks the place after an
// asterisk, and RestReach calls Match again to score a place by what the remaining mask achieves.
// Positions passed between them are absolute byte offsets; only the reaches are relative to where
// a Match started.
class Matcher {
public:
    // The pointers are borrowed and must outlive the object. info needs an entry for each mask
    // byte and a zero entry behind them, where LiteralRun stops.
    Matcher(const WildLetterInfo* info, const char* mask, const char* name, std::uint32_t strategy)
        : mInfo(info), mMask(mask), mName(name), mM(static_cast<std::uint32_t>(std::strlen(mask))),
          mN(static_cast<std::uint32_t>(std::strlen(name))), mStrategy(strategy)
    {
    }
    ~Matcher() { std::free(mMemo); }
    // A copy would free the same memo twice.
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Matches mask[m0..] against name[n0..]; the reaches in `result` are relative to the starts.
    std::uint32_t Match(std::uint32_t m0, std::uint32_t n0, std::uint32_t options, WildMatchInfo* result);

private:
    // count is 0 when no place was found; m and n are the offsets behind the matched piece, and q
    // is the byte length of the question letters stepped over.
    struct Found {
        std::uint32_t count = 0, m = 0, n = 0, q = 0;
    };

    std::uint32_t LiteralRun(std::uint32_t p, bool stopAtVariants) const
    {
        std::uint32_t q = p;
        while (q <= mM && mInfo[q].inMask) {
            std::uint8_t f = mInfo[q].flags;
            if (f & (kWL_Asterisk | kWL_Question)) break;
            if (stopAtVariants && (f & (kWL_Variant | kWL_Prefix))) break;
            // Role 1 marks the first byte of a two-byte letter, so whole letters are stepped over.
            q += (f & kWL_Role) == 1 ? 2 : 1;
        }
        return q - p;
    }

    // Rule S: the first letter start f >= t of the name where the first c bytes of mask[s..]
    // occur, variant letters compared as variants; -1 when there is none.
    std::int64_t FindAfterAsterisk(std::uint32_t s, std::uint32_t t, std::uint32_t c, std::uint32_t options) const
    {
        // The piece cannot be longer than the remaining mask; an empty one matches at t at once.
        std::uint32_t c2 = c < mM - s ? c : mM - s;
        if (c2 == 0) return t;
        std::uint32_t rest = mN - t;
        // Besides failing early, this keeps mN - c2 from wrapping below zero.
        if (rest == 0 || rest < c2) return -1;
        // Stepping by letters prevents a hit on the second byte of a two-byte letter.
        for (std::uint32_t f = t; f <= mN - c2; f += static_cast<std::uint32_t>(sjletterlen(mName + f))) {
            std::uint32_t i = 0, j = f;
            while (i < c2 && mMask[s + i]) {
                const char* a = mMask + s + i;
                const char* b = mName + j;
                if (sjletterlen(a) == 2 && sjletterlen(b) == 2) {
                    bool same = a[0] == b[0] && a[1] == b[1];
                    if (!same && !((mInfo[s + i].flags & kWL_Variant) &&
                                   fuzzymatchletter(Code16(b), Code16(a), static_cast<std::int32_t>(options)) == 1))
                        break;
                    // If c ends inside a two-byte letter, i stops exactly at c2.
                    i += c2 - i == 1 ? 1 : 2;
                    j += 2;
                } else {
                    // Anything but a pair of two-byte letters is compared byte by byte, with case
                    // kept.
                    if (*a != *b) break;
                    ++i;
                    ++j;
                }
            }
            if (i >= c2 || !mMask[s + i]) return f;
            if (!mName[f]) break;
        }
        return -1;
    }

    Found SearchBetterMatch(std::uint32_t n, std::uint32_t s, std::uint32_t options, int depth);
    void RestReach(std::uint32_t m0, std::uint32_t n0, int depth, std::uint32_t* nameReach, std::uint32_t* maskReach);

    const WildLetterInfo* mInfo;
    const char* mMask;
    const char* mName;
    std::uint32_t mM, mN;
    std::uint32_t mStrategy;
    // Nesting level of the Match now running; RestReach raises it for the inner call and restores
    // it afterwards.
    int mDepth = 0;
    // Reaches of the rest-of-mask matches by (mask position, name position), so that many
    // asterisks cost polynomial time.
    std::uint64_t* mMemo = nullptr;
    // Prevents a second allocation attempt when the table is too large or calloc failed; matching
    // then works without it.
    bool mMemoTried = false;
};

// From this nesting on, a place is scored by its own piece alone, which bounds the recursion.
constexpr int kMaxDepth = 200;
// Entries take 8 bytes, so the table stays within 32 MiB; a mask and a name of 1000 bytes need
// 1001 * 1001 = 1002001 entries.
constexpr std::uint64_t kMaxMemoEntries = 1u << 22;

void Matcher::RestReach(std::uint32_t m0, std::uint32_t n0, int depth, std::uint32_t* nameReach, std::uint32_t* maskReach)
{
    const std::uint64_t stride = static_cast<std::uint64_t>(mN) + 1;
    if (!mMemoTried) {
        mMemoTried = true;
        std::uint64_t entries = (static_cast<std::uint64_t>(mM) + 1) * stride;
        if (entries <= kMaxMemoEntries)
            mMemo = static_cast<std::uint64_t*>(std::calloc(static_cast<std::size_t>(entries), sizeof(std::uint64_t)));
    }
    // Options and strategy need no part in the key: the inner Match gets options 0 every time, and
    // the strategy is fixed for the Matcher.
    std::uint64_t key = m0 * stride + n0;
    if (mMemo && mMemo[key]) {
        *nameReach = static_cast<std::uint32_t>(mMemo[key] >> 32);
        *maskReach = static_cast<std::uint32_t>(mMemo[key] & 0x7FFFFFFF);
        return;
    }
    // A separate result keeps the inner match from overwriting the outer one's flags and reaches.
    WildMatchInfo inner{};
    mDepth = depth + 1;
    *nameReach = Match(m0, n0, 0, &inner);
    mDepth = depth;
    *maskReach = inner.maskReach;
    // Bit 31 marks a filled entry, so reaches of 0 and 0 differ from an unused one. Name reach 5
    // and mask reach 3 are stored as 0x580000003.
    if (mMemo) mMemo[key] = (static_cast<std::uint64_t>(*nameReach) << 32) | 0x80000000u | *maskReach;
}

// n is where the asterisk starts in the name and s the mask offset behind it. The literal piece at
// s may begin anywhere from n on; the result holds the offsets behind the chosen place.
Matcher::Found Matcher::SearchBetterMatch(std::uint32_t n, std::uint32_t s, std::uint32_t options, int depth)
{
    Found out;
    // With options the run may contain variant letters, as FindAfterAsterisk compares them; in
    // option-less calls it ends before them.
    std::uint32_t r = LiteralRun(s, options == 0);
    std::uint32_t qc = 0;
    if (r == 0) {
        out.q = getquestlen(mMask + s, &qc);
        if (out.q > 0) {
            s += out.q;
            r = getnowildlen_jex(mMask + s, false, 0);
        }
    }
    // No literal piece follows, so there is nothing to look for; Match decides what the asterisk
    // takes.
    if (r == 0) return out;

    bool haveBest = false;
    std::uint32_t bestF = 0, bestLen = 0, bestName = 0, bestMask = 0;
    std::int64_t lastF = -1;
    std::uint32_t lastLen = 0;
    const std::uint32_t w = static_cast<std::uint32_t>(sjletterlen(mMask + s));
    for (std::uint32_t t = n; t < mN;) {
        auto holdsQuestions = [&](std::int64_t f) {
            return f >= 0 && (out.q == 0 || CountLetters(mName + t, mName + f) >= qc);
        };
        const std::int64_t first = FindAfterAsterisk(s, t, w, options);
        if (first < 0) break;  // no later start finds it either
        std::int64_t f = holdsQuestions(first) ? first : -1;
        if (f >= 0) {
            std::uint32_t len = w;
            // Grows the piece letter by letter. With strategy 0 the place may move: "*AB" on
            // "AxAB" goes from offset 0 to 2 once B is added. The other strategies keep the place
            // and leave offset 2 to a later start.
            while (len < r && mMask[s + len]) {
                std::uint32_t next = static_cast<std::uint32_t>(sjletterlen(mMask + s + len));
                std::int64_t f2 = FindAfterAsterisk(s, t, len + next, options);
                if (!holdsQuestions(f2)) f2 = -1;
                if (mStrategy != 0 && f2 != f) break;
                if (f2 < 0) break;
                f = f2;
                len += next;
            }
            // Strategy 0 takes this place without looking at the rest of the mask.
            if (mStrategy == 0) {
                out.count = 1;
                out.m = s + len;
                out.n = static_cast<std::uint32_t>(f) + len;
                return out;
            }
            // The same place and length as for an earlier start give the same candidate again.
            if (f != lastF || len != lastLen) {
                lastF = f;
                lastLen = len;
                std::uint32_t nameReach, maskReach;
                // Which branch runs depends on s, r and depth, which are the same for all places
                // of this call, so their scores stay comparable.
                if (s + r < mM && depth < kMaxDepth) {
                    RestReach(s + len, static_cast<std::uint32_t>(f) + len, depth, &nameReach, &maskReach);
                    nameReach += len;
                    maskReach += len;
                } else {
                    nameReach = static_cast<std::uint32_t>(f) - n + len;
                    maskReach = len;
                }
                // Strategy 2 prefers the longer name reach, the others the longer mask reach; the
                // second reach settles ties, and a full tie keeps the earlier place. "*A" on "AxA"
                // scores name reaches of 1 and 3, so the later A wins.
                bool better;
                if (!haveBest)
                    better = true;
                else if (mStrategy == 2)
                    better = nameReach > bestName || (nameReach == bestName && maskReach > bestMask);
                else
                    better = maskReach > bestMask || (maskReach == bestMask && nameReach > bestName);
                if (better) {
                    haveBest = true;
                    bestF = static_cast<std::uint32_t>(f);
                    bestLen = len;
                    bestName = nameReach;
                    bestMask = maskReach;
                    ++out.count;
                }
            }
        }
        if (mStrategy == 0) break;
        // Every start up to `first` finds the same place and, without question letters to
        // count, the same candidate.
        std::uint32_t next = t + static_cast<std::uint32_t>(sjletterlen(mName + t));
        if (out.q == 0 && first >= next) next = static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(sjletterlen(mName + first));
        t = next;
    }
    if (haveBest) {
        out.m = s + bestLen;
        out.n = bestF + bestLen;
    }
    return out;
}

// Repeats its four steps until one side ends, a step breaks off or a round moves neither side. k
// counts matched pieces, which decides whether an asterisk without a hit may still take the rest
// of the name.
std::uint32_t Matcher::Match(std::uint32_t m0, std::uint32_t n0, std::uint32_t options, WildMatchInfo* result)
{
    std::uint32_t m = m0, n = n0, k = 0;
    const std::int32_t opt = static_cast<std::int32_t>(options);
    while (m < mM && n < mN) {
        const std::uint32_t startM = m, startN = n;

        // 1. literal run
        std::uint32_t r = LiteralRun(m, options != 0);
        if (r > 0) {
            std::uint32_t c = v4_sjstrnmatchlen_jex_pre(mInfo + m, mMask + m, mName + n, r, options);
            m += c;
            n += c;
            result->maskLastMatch = m - m0;
            // Only a fully matched run with text left on both sides goes on. If both end together,
            // the name's end is the one recorded: "abc" on "abc" sets asteriskState to 2 and
            // leaves maskRanOut alone.
            if (c < r || m >= mM || n >= mN) {
                if (n >= mN)
                    result->asteriskState = 2;
                else if (m >= mM)
                    result->maskRanOut = 2;
                break;
            }
            ++k;
        }

        // 2. asterisk
        if (mInfo[m].flags & kWL_Asterisk) {
            std::uint32_t s = m + static_cast<std::uint32_t>(sjletterlen(mMask + m));
            Found found = SearchBetterMatch(n, s, options, mDepth);
            if (k > 0 || m == m0) result->asteriskState = 1;
            if (found.count > 0) {
                m = found.m;
                n = found.n;
                result->maskLastMatch = m - m0;
                if (mStrategy == 0) ++k;
                continue;
            }
            // "A*Q" on "Axyz" comes here: the asterisk takes the rest, giving name reach 4 and
            // mask reach 2, while maskLastMatch stays 1. The mask reach, short of the whole mask,
            // shows that Q was not found.
            if (k > 0) {
                result->maskLastMatch = m - m0;
                m = s;
                n = mN;
            } else {
                // A lone "*" takes the whole name; "*Q" without a Q in the name breaks off with
                // both reaches at 0.
                if (r == 0 && found.q == 0 && s >= mM) {
                    result->maskLastMatch = m - m0;
                    m = s;
                    n = mN;
                }
                break;  // nothing after the asterisk occurs in the name
            }
        }

        // 3. options
        if (options != 0 && m < mM && n < mN) {
            const char* a = mMask + m;
            const char* b = mName + n;
            bool done = false;
            // A number in the mask is matched by its value, so the two sides may consume different
            // lengths.
            if (options & kMatch_Digits) {
                std::uint32_t dl = 0;
                std::uint32_t v = v4_jdigit_value(a, &dl);
                if (dl > 0) {
                    std::uint32_t nl = v4_jdigit_match(b, static_cast<std::int32_t>(v));
                    if (nl > 0) {
                        done = true;
                        m += dl;
                        n += nl;
                        if (options & kWild_Tiban) {
                            std::uint32_t ka = 0, kb = 0;
                            std::uint32_t la = v4_TibanLetterLength(mMask + m, &ka);
                            std::uint32_t lb = v4_TibanLetterLength(mName + n, &kb);
                            // kTiban_Ban counts as kTiban_Banchi. The letters behind the number
                            // are skipped when their kinds agree, when either kind is 1 or when
                            // one side alone has them; otherwise they are left in place to be
                            // compared next.
                            if (ka == kTiban_Ban) ka = kTiban_Banchi;
                            if (kb == kTiban_Ban) kb = kTiban_Banchi;
                            if ((la > 0 && lb > 0 && (ka == 1 || kb == 1 || ka == kb)) || ((la > 0) != (lb > 0))) {
                                m += la;
                                n += lb;
                            }
                        }
                        result->maskLastMatch = m - m0;
                        ++k;
                    } else {
                        // If the name has no number here, the rules below still get a try.
                        std::uint32_t other = 0;
                        v4_jdigit_value(b, &other);
                        if (other > 0) break;  // the numbers differ
                    }
                }
            }
            if (!done && (options & kWild_Prefix)) {
                // A prefix on one side alone is skipped too: with mask 大字山 and name 山, both go on
                // at 山.
                std::uint32_t pa = isoaza(sjlettercode(a), a + sjletterlen(a));
                std::uint32_t pb = isoaza(sjlettercode(b), b + sjletterlen(b));
                if (pa > 0 || pb > 0) {
                    done = true;
                    m += pa;
                    n += pb;
                }
            }
            if (!done) {
                // 1 takes both letters, -2 skips the mask's letter while the name's waits, -1 ends
                // the match and 0 leaves the pair to the question step.
                int v = (mInfo[m].flags & kWL_Variant) ? fuzzymatchletter(Code16(a), Code16(b), opt) : 0;
                if (v == -1) break;
                if (v == 1) {
                    m += static_cast<std::uint32_t>(sjletterlen(a));
                    n += static_cast<std::uint32_t>(sjletterlen(b));
                    result->maskLastMatch = m - m0;
                    ++k;
                } else if (v == -2) {
                    m += static_cast<std::uint32_t>(sjletterlen(a));
                    result->maskLastMatch = m - m0;
                }
            }
        }

        // 4. question mark
        if (m < mM && n < mN && IsQuestion(sjlettercode(mMask + m))) {
            m += static_cast<std::uint32_t>(sjletterlen(mMask + m));
            n += static_cast<std::uint32_t>(sjletterlen(mName + n));
            result->maskLastMatch = m - m0;
        }

        // Without this test a pair that no step accepts would loop forever.
        if (m == startM && n == startN) break;  // nothing applies: the match ends here
    }
    result->maskReach = m - m0;
    result->unused5 = 0;
    result->nameReach = n - n0;
    return n - n0;
}

// mode carries both settings: the strategy bits go to the constructor, the option bits to Match. A
// null info, as after a failed allocation, gives reach 0.
std::uint32_t RunMatch(const WildcmpPreSearch* pre, const char* mask, const char* name, std::uint32_t mode,
                       WildMatchInfo* result)
{
    if (!mask || !name || !pre->info) return 0;
    Matcher matcher(pre->info, mask, name, mode & kWild_Strategy);
    return matcher.Match(0, 0, mode & kWild_Options, result);
}

void ClearResult(WildMatchInfo* result, std::uint32_t mode)
{
    *result = WildMatchInfo{};
    result->options = mode & kWild_Options;
}

}  // namespace

// Needed before the first Set, which frees whatever info points to.
void v4_WildcmpPreSearch_Init(WildcmpPreSearch* pre)
{
    if (pre) *pre = WildcmpPreSearch{};
}

void v4_WildcmpPreSearch_Set(WildcmpPreSearch* pre, const char* mask, std::uint32_t maskLength, std::uint32_t mode)
{
    if (!pre || !mask) return;
    // Two closing entries: a letter cut by maskLength may write one entry past it.
    auto* info = static_cast<WildLetterInfo*>(std::calloc(static_cast<std::size_t>(maskLength) + 2, sizeof(WildLetterInfo)));
    // Old flags must not survive a failure, since they may describe another mask.
    if (!info) {
        std::free(pre->info);
        pre->info = nullptr;
        return;
    }
    const auto imode = static_cast<std::int32_t>(mode);
    std::uint32_t p = 0;
    while (mask[p] && p < maskLength) {
        const char* at = mask + p;
        int w = sjletterlen(at);
        unsigned code = sjlettercode(at);
        // Starts as an ordinary letter; each rule below that applies clears kWL_Plain. The role is
        // 1 for the first byte of a two-byte letter and 0 for a one-byte letter.
        std::uint8_t flags = (w == 2 ? 1 : 0) | kWL_Plain;
        if (isfuzzyletter(static_cast<std::uint16_t>(code), imode)) flags = (flags | kWL_Variant) & ~kWL_Plain;
        if (mode & kWild_Wildcards) {
            // Without kWild_Wildcards, asterisks and question marks get no wildcard flags and
            // LiteralRun passes over them like ordinary letters.
            if (IsAsterisk(code)) flags = (flags | kWL_Wild | kWL_Asterisk) & ~kWL_Plain;
            if (IsQuestion(code)) flags = (flags | kWL_Wild | kWL_Question) & ~kWL_Plain;
        }
        if ((mode & kWild_Prefix) && isoaza(code, at + w) > 0) flags = (flags | kWL_Prefix) & ~kWL_Plain;
        if ((mode & kWild_IgnoreCase) && w == 1 && issjupper(static_cast<int>(code))) flags &= ~kWL_Plain;
        info[p] = {1, flags};
        // The second byte repeats the flags under role 2, so a lookup at either byte sees them.
        if (w == 2) info[p + 1] = {1, static_cast<std::uint8_t>((flags & ~kWL_Role) | 2)};
        p += static_cast<std::uint32_t>(w);
    }
    std::free(pre->info);
    pre->zero = 0;
    pre->length = maskLength;
    pre->info = info;
}

void v4_WildcmpPreSearch_Done(WildcmpPreSearch* pre)
{
    if (!pre) return;
    std::free(pre->info);
    pre->info = nullptr;
}

std::uint32_t v4_sjstrwildmatch(const char* mask, const char* name, std::uint32_t mode, WildMatchInfo* result)
{
    if (!result) return 0;
    // Cleared before the checks, so a null mask or name still leaves defined reaches of 0.
    ClearResult(result, mode);
    if (!mask || !name) return 0;
    v4_WildcmpPreSearch_Set(&result->pre, mask, static_cast<std::uint32_t>(std::strlen(mask)), mode);
    std::uint32_t reach = RunMatch(&result->pre, mask, name, mode, result);
    // The flags are freed before returning, so result->pre.info is null for the caller.
    v4_WildcmpPreSearch_Done(&result->pre);
    return reach;
}

// Saves rebuilding the flags when one mask meets many names. pre must come from
// v4_WildcmpPreSearch_Set with the same mask and mode; of these, only the length is compared
// below.
std::uint32_t v4_sjstrwildmatch_pre(const WildcmpPreSearch* pre, const char* mask, const char* name,
                                    std::uint32_t mode, WildMatchInfo* result)
{
    if (!result) return 0;
    // Letter information built for another mask would be read out of bounds: build our own.
    if (!pre || !pre->info || !mask || pre->length != std::strlen(mask)) return v4_sjstrwildmatch(mask, name, mode, result);
    ClearResult(result, mode);
    if (!name) return 0;
    // A shallow copy: info still belongs to the caller and is not freed here. result->pre refers
    // to that table after the return too, so it is usable only as long as the caller keeps it.
    result->pre = *pre;
    std::uint32_t reach = RunMatch(&result->pre, mask, name, mode, result);
    result->pre.info = nullptr;  // the caller's
    result->pre = *pre;
    return reach;
}

std::uint32_t v4_sjstrwildcmpex(const char* mask, const char* name, std::uint32_t* maskReach, std::uint32_t mode,
                                std::uint32_t* maskLastMatch)
{
    WildMatchInfo result;
    std::uint32_t reach = v4_sjstrwildmatch(mask, name, mode, &result);
    // Both outputs are optional and receive 0 when mask or name is null.
    if (maskReach) *maskReach = result.maskReach;
    if (maskLastMatch) *maskLastMatch = result.maskLastMatch;
    return reach;
}

std::uint32_t v4_sjstrwildcmp(const char* mask, const char* name, std::uint32_t* maskReach)
{
    return v4_sjstrwildcmpex(mask, name, maskReach, 0, nullptr);
}

std::uint32_t v4_sjnowildcardlen(const char* text, std::uint32_t mode)
{
    if (!text) return 0;
    // Mode 0 stops at wildcards alone; other modes also stop at the letters their bits make
    // variable.
    return getnowildlen_jex(text, mode != 0, mode);
}

int v4_issjcontainwildcard(const char* text, std::uint32_t mode)
{
    if (!text) return 0;
    const auto imode = static_cast<std::int32_t>(mode);
    // Without one of these bits the letter scan is skipped, and only real wildcards can give 1.
    if (mode & 0x17E0) {
        for (const char* p = text; *p; p += sjletterlen(p)) {
            unsigned code = sjlettercode(p);
            if ((mode & kMatch_AnyVariant) && search_itaiji(static_cast<std::uint16_t>(code), imode) >= 0) return 1;
            if (mode & kWild_Prefix) {
                if (code == kAza) return 1;
                const char* next = p + sjletterlen(p);
                if (code == kDai && (!*next || (sjletterlen(next) == 2 && sjlettercode(next) == kAza))) return 1;
            }
        }
    }
    if ((mode & kWild_Wildcards) && sjstrpbrk(text, sjwildset)) return 1;
    return 0;
}

int v4_issjwildcardonly(const char* text, std::uint32_t mode)
{
    // Empty text counts as wildcard-only, provided mode has one of these bits.
    if (!text || !(mode & 0x17E0)) return 0;
    const auto imode = static_cast<std::int32_t>(mode);
    const char* p = text;
    while (*p) {
        int w = sjletterlen(p);
        unsigned code = sjlettercode(p);
        // Unlike in v4_issjcontainwildcard, variant letters count here without kMatch_AnyVariant.
        if (w == 2 && search_itaiji(static_cast<std::uint16_t>(code), imode) >= 0) {
            p += 2;
            continue;
        }
        if (mode & kWild_Prefix) {
            // The pair is taken whole, since 大 before 字 would not pass the test for a single
            // letter below.
            if (code == kDai && isoaza(code, p + 2) == 4) {
                p += 4;
                continue;
            }
            if ((code == kDai && !p[w]) || code == kAza) {
                p += w;
                continue;
            }
        }
        if ((mode & kWild_Wildcards) && (IsAsterisk(code) || IsQuestion(code))) {
            p += w;
            continue;
        }
        break;
    }
    return *p ? 0 : 1;
}

int v4_issjasteriskonly(const char* text)
{
    if (!text) return 0;
    // Empty text gives 1, null gives 0.
    for (const char* p = text; *p; p += sjletterlen(p))
        if (!IsAsterisk(sjlettercode(p))) return 0;
    return 1;
}

std::uint32_t v4_sjstrnmatchlen_jex(const char* mask, const char* name, std::uint32_t limit, std::uint32_t mode)
{
    if (!mask || !name) return 0;
    // With no flags to consult, the comparison relies on fuzzymatchletter for two-byte letters
    // that differ.
    return v4_sjstrnmatchlen_jex_pre(nullptr, mask, name, limit, mode & kWild_Options);
}

std::uint32_t v4_leftmaskoffset(const char* /*mask*/, std::uint32_t length) { return length; }

}  // namespace lbase
