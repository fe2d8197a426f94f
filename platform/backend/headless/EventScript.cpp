/*
 * Translates a text script of user input into a flat list of ScriptStep records, one command a
 * line. ParseEventScript feeds numbered lines to a Parser, which splits each into words, picks a
 * handler by the first word and lets it consume the rest from the front. A handler checks its
 * arguments before it appends steps, so a rejected line adds none; one command may append many, as
 * a drag does. The first error stops the parse and is reported with its line number. Handlers
 * share the remaining words, their quoted flags and the error record, whose message must be empty
 * when parsing starts.
 */
#include "platform/backend/headless/EventScript.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/toolbox/Events.h"

namespace headless {
namespace {

struct KeyInfo {
    UInt8 charCode;
    UInt8 keyCode;
};

// The table is built on the first call and then shared. Names match in lower case only.
// "backspace" is the key that Mac key codes call Delete, while "delete" is the forward one.
const std::map<std::string, KeyInfo>& NamedKeys()
{
    static const std::map<std::string, KeyInfo> keys = {
        {"return", {kReturnCharCode, kVK_Return}},
        {"enter", {kEnterCharCode, kVK_ANSI_KeypadEnter}},
        {"tab", {kTabCharCode, kVK_Tab}},
        {"escape", {kEscapeCharCode, kVK_Escape}},
        {"esc", {kEscapeCharCode, kVK_Escape}},
        {"backspace", {kBackspaceCharCode, kVK_Delete}},
        {"delete", {kDeleteCharCode, kVK_ForwardDelete}},
        {"left", {kLeftArrowCharCode, kVK_LeftArrow}},
        {"right", {kRightArrowCharCode, kVK_RightArrow}},
        {"up", {kUpArrowCharCode, kVK_UpArrow}},
        {"down", {kDownArrowCharCode, kVK_DownArrow}},
        {"home", {kHomeCharCode, kVK_Home}},
        {"end", {kEndCharCode, kVK_End}},
        {"pageup", {kPageUpCharCode, kVK_PageUp}},
        {"pagedown", {kPageDownCharCode, kVK_PageDown}},
        {"help", {kHelpCharCode, kVK_Help}},
        {"clear", {0x1B, kVK_ANSI_KeypadClear}},
        {"space", {kSpaceCharCode, kVK_Space}},
    };
    return keys;
}

// Virtual key codes of the letters and digits (US layout).
UInt8 KeyCodeOfChar(char c)
{
    // A character's position in this string is its key code: 'a' is 0, 's' is 1, 'b' is 11. The \0
    // entries fill positions that have no character here, so removing one would shift the codes
    // after it.
    static constexpr char layout[] = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm.";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The bound leaves out the string's closing zero, and the test of c keeps a zero character
    // from matching a filler.
    for (std::size_t i = 0; i + 1 < sizeof layout; ++i)
        if (layout[i] == c && c) return static_cast<UInt8>(i);
    if (c == ' ') return kVK_Space;
    if (c == '`') return 0x32;
    return 0;
}

// Adds the modifier's bit to *mods, so repeated calls gather several; an unknown word changes
// nothing. Note that "ctrl" gives the command key and only the full word "control" gives the
// control key.
bool ParseModifier(const std::string& w, UInt16* mods)
{
    if (w == "cmd" || w == "command" || w == "ctrl") *mods |= cmdKey;
    else if (w == "shift") *mods |= shiftKey;
    else if (w == "option" || w == "alt") *mods |= optionKey;
    else if (w == "control") *mods |= controlKey;
    else if (w == "caps") *mods |= alphaLock;
    else return false;
    return true;
}

// Splits a line into words; quoted words keep their spaces and take \" \\ \n \t \r escapes.
bool Tokenize(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted, std::string* err)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A # starts a comment only where a word would begin; inside a word, as in shot#1.png, or
        // inside quotes it is an ordinary character.
        if (line[i] == '#') break;
        if (line[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // An escape other than n, t or r stands for the character itself, which covers \"
                // and \\. The escaped quote is consumed here and so does not close the text.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                }
                w += c;
            }
            if (!closed) {
                *err = "unterminated quoted text";
                return false;
            }
            // An empty pair of quotes still counts as a word, since it was written on purpose.
            words->push_back(w);
            quoted->push_back(true);
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        words->push_back(line.substr(i, j - i));
        quoted->push_back(false);
        i = j;
    }
    return true;
}

// Takes decimal digits with an optional minus sign; a plus sign, a lone "-" or trailing characters
// fail. *v is written only on success.
bool ToInt(const std::string& w, SInt32* v)
{
    if (w.empty()) return false;
    std::size_t i = w[0] == '-' ? 1 : 0;
    if (i == w.size()) return false;
    SInt64 n = 0;
    for (; i < w.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(w[i]))) return false;
        n = n * 10 + (w[i] - '0');
        // Checked after each digit, so n cannot overflow however long the word is. The largest
        // size accepted is 1000000 either way.
        if (n > 1000000) return false;
    }
    *v = static_cast<SInt32>(w[0] == '-' ? -n : n);
    return true;
}

// Narrows to the 16-bit range of a Point's fields, so 40000 is refused instead of wrapping to a
// negative coordinate.
bool ToCoord(const std::string& w, SInt16* v)
{
    SInt32 n;
    if (!ToInt(w, &n) || n < -32768 || n > 32767) return false;
    *v = static_cast<SInt16>(n);
    return true;
}

// A minute: long enough for any page, short enough that a script waiting for what never comes
// ends.
constexpr UInt32 kDefaultWaitForTicks = 3600;

// Holds the state for one script: the output list, the error record and the words of the current
// line. Both pointers are borrowed and must outlive the parser.
class Parser {
public:
    Parser(std::vector<ScriptStep>* steps, ScriptError* error) : mSteps(steps), mError(error) {}

    bool Line(const std::string& text, SInt32 line)
    {
        mLine = line;
        std::vector<std::string> w;
        std::vector<bool> q;
        std::string err;
        if (!Tokenize(text, &w, &q, &err)) return Fail(err);
        // A blank line or one with only a comment is valid and adds no step.
        if (w.empty()) return true;
        const std::string cmd = w[0];
        // From here on the two lists hold only the arguments, still matched index by index.
        mWords.assign(w.begin() + 1, w.end());
        mQuoted.assign(q.begin() + 1, q.end());
        if (cmd == "move") return Move();
        if (cmd == "down" || cmd == "up") return Button(cmd == "down");
        if (cmd == "click") return Click();
        if (cmd == "drag") return Drag();
        if (cmd == "type") return Type();
        if (cmd == "key" || cmd == "keydown" || cmd == "keyup") return Key(cmd);
        if (cmd == "compose") return Compose();
        if (cmd == "commit") return Commit();
        if (cmd == "cancel") return Cancel();
        if (cmd == "wheel") return Wheel();
        if (cmd == "wait") return Wait();
        if (cmd == "waitfor") return WaitFor();
        if (cmd == "screenshot") return Screenshot();
        if (cmd == "quit") return Simple(toolbox::RawEvent::Quit);
        if (cmd == "suspend") return Simple(toolbox::RawEvent::Suspend);
        if (cmd == "resume") return Simple(toolbox::RawEvent::Resume);
        return Fail("unknown command \"" + cmd + "\"");
    }

private:
    // Returns false each time, so a handler can record the error and leave in one statement.
    bool Fail(const std::string& message)
    {
        mError->line = mLine;
        mError->message = message;
        return false;
    }

    // Appends an input step stamped with the current line. The reference points into the vector
    // and may dangle after the next append, so callers finish one step before they add another.
    ScriptStep& Add(toolbox::RawEvent::Kind kind)
    {
        ScriptStep s;
        s.kind = ScriptStep::Input;
        s.event.kind = kind;
        s.line = mLine;
        mSteps->push_back(s);
        return mSteps->back();
    }

    // Reads "X Y" at the front of the words when present.
    bool Point(::Point* p, bool required)
    {
        if (mWords.size() >= 2 && !mQuoted[0] && !mQuoted[1]) {
            SInt32 dummy;
            // A number in first place decides that coordinates are meant. "click count 2" fails
            // this test and leaves its words to Options, while "click 40000 5" passes it and is
            // then reported as bad coordinates.
            if (ToInt(mWords[0], &dummy)) {
                if (!ToCoord(mWords[0], &p->h) || !ToCoord(mWords[1], &p->v)) return Fail("bad coordinates");
                Eat(2);
                return true;
            }
        }
        if (required) return Fail("coordinates expected");
        return false;
    }

    // Both lists must shrink together, or the quoted flags would describe the wrong words. The
    // caller has checked that n words are there.
    void Eat(std::size_t n)
    {
        mWords.erase(mWords.begin(), mWords.begin() + static_cast<std::ptrdiff_t>(n));
        mQuoted.erase(mQuoted.begin(), mQuoted.begin() + static_cast<std::ptrdiff_t>(n));
    }

    // Trailing options: modifiers and "name N" pairs.
    bool Options(UInt16* mods, std::map<std::string, SInt32>* values, std::initializer_list<const char*> names)
    {
        while (!mWords.empty()) {
            const std::string w = mWords[0];
            if (mQuoted[0]) return Fail("unexpected text \"" + w + "\"");
            if (mods && ParseModifier(w, mods)) {
                Eat(1);
                continue;
            }
            bool named = false;
            for (const char* n : names) {
                if (w == n) {
                    SInt32 v;
                    if (mWords.size() < 2 || !ToInt(mWords[1], &v)) return Fail(std::string("number expected after ") + n);
                    (*values)[w] = v;
                    Eat(2);
                    named = true;
                    break;
                }
            }
            if (!named) return Fail("unexpected \"" + w + "\"");
        }
        return true;
    }

    bool Move()
    {
        ::Point p;
        if (!Point(&p, true)) return false;
        UInt16 mods = 0;
        std::map<std::string, SInt32> v;
        if (!Options(&mods, &v, {})) return false;
        auto& s = Add(toolbox::RawEvent::MouseMove);
        s.event.where = p;
        s.modifiers = mods;
        return true;
    }

    bool Button(bool down)
    {
        ::Point p;
        bool at = Point(&p, false);
        // A missing point is fine here, but a bad one has set the message and must stop the
        // command.
        if (!mError->message.empty()) return false;
        UInt16 mods = 0;
        std::map<std::string, SInt32> v;
        if (!Options(&mods, &v, {})) return false;
        auto& s = Add(down ? toolbox::RawEvent::MouseDown : toolbox::RawEvent::MouseUp);
        s.event.where = p;
        // Without coordinates the step is marked to use the mouse position at the time it is
        // played, which the parser cannot know.
        s.useCurrentMouse = !at;
        s.modifiers = mods;
        return true;
    }

    bool Click()
    {
        ::Point p;
        bool at = Point(&p, false);
        if (!mError->message.empty()) return false;
        UInt16 mods = 0;
        std::map<std::string, SInt32> v;
        if (!Options(&mods, &v, {"count"})) return false;
        SInt32 count = v.count("count") ? v["count"] : 1;
        if (count < 1 || count > 3) return Fail("count must be 1 to 3");
        // A count of 2 gives down, up, down, up, with clicks 1 on the first press and 2 on the
        // second, the way a double click arrives.
        for (SInt32 i = 1; i <= count; ++i) {
            auto& d = Add(toolbox::RawEvent::MouseDown);
            d.event.where = p;
            d.event.clicks = i;
            d.useCurrentMouse = !at;
            d.modifiers = mods;
            auto& u = Add(toolbox::RawEvent::MouseUp);
            u.event.where = p;
            u.useCurrentMouse = !at;
            u.modifiers = mods;
        }
        return true;
    }

    bool Drag()
    {
        ::Point a, b;
        if (!Point(&a, true) || !Point(&b, true)) return false;
        UInt16 mods = 0;
        std::map<std::string, SInt32> v;
        if (!Options(&mods, &v, {"steps"})) return false;
        SInt32 steps = v.count("steps") ? v["steps"] : 8;
        if (steps < 1 || steps > 1000) return Fail("steps must be 1 to 1000");
        // The pointer goes to the start before the press.
        auto& m = Add(toolbox::RawEvent::MouseMove);
        m.event.where = a;
        m.modifiers = mods;
        auto& d = Add(toolbox::RawEvent::MouseDown);
        d.event.where = a;
        d.modifiers = mods;
        // Each position is computed from the start and not from the one before, so rounding does
        // not add up. From h = 0 to 100 in 8 steps, the first is 100 * 1 / 8 = 12 and the last 100
        // * 8 / 8 = 100, exactly the end. With at most 1000 steps the product fits in an int.
        for (SInt32 i = 1; i <= steps; ++i) {
            auto& s = Add(toolbox::RawEvent::MouseMove);
            s.event.where.h = static_cast<SInt16>(a.h + (b.h - a.h) * i / steps);
            s.event.where.v = static_cast<SInt16>(a.v + (b.v - a.v) * i / steps);
            s.modifiers = mods;
        }
        auto& u = Add(toolbox::RawEvent::MouseUp);
        u.event.where = b;
        u.modifiers = mods;
        return true;
    }

    // Insists on quotes, so that a forgotten pair is reported instead of one bare word being taken
    // as the text.
    bool Text(std::string* out)
    {
        if (mWords.empty() || !mQuoted[0]) return Fail("quoted text expected");
        *out = mWords[0];
        Eat(1);
        return true;
    }

    bool Type()
    {
        std::string t;
        if (!Text(&t)) return false;
        std::map<std::string, SInt32> v;
        if (!Options(nullptr, &v, {})) return false;
        // One character at a time, as a keyboard delivers them; Return and Tab as keys.
        std::size_t i = 0;
        while (i < t.size()) {
            const auto c = static_cast<UInt8>(t[i]);
            // The lead byte of a UTF-8 character gives its length: 0xC3, which begins an e with an
            // acute accent, gives 2. Cutting elsewhere would split a character between two events.
            std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // A character cut short at the end of the text must not carry i past the end.
            len = std::min(len, t.size() - i);
            if (c == '\n' || c == '\r' || c == '\t') {
                UInt8 cc = c == '\t' ? kTabCharCode : kReturnCharCode;
                UInt8 kc = c == '\t' ? kVK_Tab : kVK_Return;
                auto& d = Add(toolbox::RawEvent::KeyDown);
                d.event.charCode = cc;
                d.event.keyCode = kc;
                auto& u = Add(toolbox::RawEvent::KeyUp);
                u.event.charCode = cc;
                u.event.keyCode = kc;
            } else {
                auto& s = Add(toolbox::RawEvent::TextInput);
                s.event.text = t.substr(i, len);
            }
            i += len;
        }
        return true;
    }

    // Serves three commands: "key" presses and releases, "keydown" only presses, "keyup" only
    // releases. The key's name comes first and its modifiers after it, as in "key s cmd".
    bool Key(const std::string& cmd)
    {
        if (mWords.empty()) return Fail("key name expected");
        std::string name = mWords[0];
        Eat(1);
        UInt16 mods = 0;
        std::map<std::string, SInt32> v;
        if (!Options(&mods, &v, {"repeat"})) return false;
        UInt16 held = 0;
        // Modifier names are tried before ordinary keys. The event kind of the resulting step
        // tells whether the modifier is pressed or let go.
        if (ParseModifier(name, &held)) {
            // Holding a modifier key changes the modifiers of the steps that follow.
            ScriptStep s;
            s.kind = ScriptStep::HoldModifiers;
            s.modifiers = held;
            s.event.kind = cmd == "keyup" ? toolbox::RawEvent::KeyUp : toolbox::RawEvent::KeyDown;
            s.line = mLine;
            // Pressing and releasing a modifier at once would hold it for no step at all, so "key
            // shift" is refused before anything is appended.
            if (cmd == "key") return Fail("use keydown and keyup to hold a modifier");
            mSteps->push_back(s);
            return true;
        }
        UInt8 cc = 0, kc = 0;
        if (!LookUpKey(name, &cc, &kc)) return Fail("unknown key \"" + name + "\"");
        SInt32 repeats = v.count("repeat") ? v["repeat"] : 0;
        if (repeats < 0 || repeats > 100) return Fail("repeat must be 0 to 100");
        if (cmd != "keyup") {
            auto& d = Add(toolbox::RawEvent::KeyDown);
            d.event.charCode = cc;
            d.event.keyCode = kc;
            d.modifiers = mods;
            // Repeats come on top of the first press: "key a repeat 2" gives three KeyDown steps,
            // the last two flagged as repeats, and one KeyUp.
            for (SInt32 i = 0; i < repeats; ++i) {
                auto& r = Add(toolbox::RawEvent::KeyDown);
                r.event.charCode = cc;
                r.event.keyCode = kc;
                r.event.repeat = true;
                r.modifiers = mods;
            }
        }
        if (cmd != "keydown") {
            auto& u = Add(toolbox::RawEvent::KeyUp);
            u.event.charCode = cc;
            u.event.keyCode = kc;
            u.modifiers = mods;
        }
        return true;
    }

    bool Compose()
    {
        std::string t;
        if (!Text(&t)) return false;
        std::map<std::string, SInt32> v;
        if (!Options(nullptr, &v, {"cursor", "length"})) return false;
        auto& s = Add(toolbox::RawEvent::TextEditing);
        s.event.text = t;
        // -1 marks that the script gave no cursor position, which 0 could not do.
        s.event.editCursor = v.count("cursor") ? v["cursor"] : -1;
        s.event.editLength = v.count("length") ? v["length"] : 0;
        return true;
    }

    // Delivers the text as one event marked confirmed, where Type splits its text into characters.
    bool Commit()
    {
        std::string t;
        if (!Text(&t)) return false;
        auto& s = Add(toolbox::RawEvent::TextInput);
        s.event.text = t;
        s.event.confirmed = true;
        return true;
    }

    // Adds an editing event without setting any text on it.
    bool Cancel()
    {
        if (!mWords.empty()) return Fail("cancel takes nothing");
        Add(toolbox::RawEvent::TextEditing);
        return true;
    }

    bool Wheel()
    {
        SInt32 dx, dy;
        // The two amounts are required and come before the optional position: "wheel 0 -3 100 200"
        // scrolls by -3 at h = 100, v = 200.
        if (mWords.size() < 2 || !ToInt(mWords[0], &dx) || !ToInt(mWords[1], &dy)) return Fail("wheel DX DY expected");
        Eat(2);
        ::Point p;
        bool at = Point(&p, false);
        if (!mError->message.empty()) return false;
        UInt16 mods = 0;
        std::map<std::string, SInt32> v;
        if (!Options(&mods, &v, {})) return false;
        auto& s = Add(toolbox::RawEvent::Wheel);
        s.event.wheelX = dx;
        s.event.wheelY = dy;
        s.event.where = p;
        s.useCurrentMouse = !at;
        s.modifiers = mods;
        return true;
    }

    bool Wait()
    {
        SInt32 n;
        // The single word must be a number from 0 to 1000000, the limit that ToInt sets.
        if (mWords.size() != 1 || !ToInt(mWords[0], &n) || n < 0) return Fail("wait TICKS expected");
        ScriptStep s;
        s.kind = ScriptStep::Wait;
        s.ticks = static_cast<UInt32>(n);
        s.line = mLine;
        mSteps->push_back(s);
        return true;
    }

    // waitfor window "TITLE" [timeout TICKS] | waitfor printed N [timeout TICKS]
    bool WaitFor()
    {
        ScriptStep s;
        s.kind = ScriptStep::WaitFor;
        s.ticks = kDefaultWaitForTicks;
        s.line = mLine;
        // Both forms take two words, so a timeout can only start at index 2.
        std::size_t at = 2;
        // The title must be quoted and the keyword must not be.
        if (mWords.size() >= 2 && !mQuoted[0] && mWords[0] == "window" && mQuoted[1]) {
            s.condition = "window";
            s.text = mWords[1];
        } else if (mWords.size() >= 2 && !mQuoted[0] && mWords[0] == "printed" && ToInt(mWords[1], &s.count) &&
                   s.count >= 0) {
            s.condition = mWords[0];
        } else {
            return Fail("waitfor window \"TITLE\" or waitfor printed N expected");
        }
        // waitfor window "Log" timeout 120 has 2 + 2 words and replaces the default with 120
        // ticks. Other lengths above two fail below, where index 2 is sure to exist.
        if (mWords.size() == at + 2 && mWords[at] == "timeout") {
            SInt32 n;
            if (!ToInt(mWords[at + 1], &n) || n < 0) return Fail("timeout TICKS expected");
            s.ticks = static_cast<UInt32>(n);
        } else if (mWords.size() != at) {
            return Fail("unexpected \"" + mWords[at] + "\"");
        }
        mSteps->push_back(s);
        return true;
    }

    bool Screenshot()
    {
        if (mWords.size() != 1) return Fail("screenshot FILE expected");
        ScriptStep s;
        s.kind = ScriptStep::Screenshot;
        // Quotes are optional here; they are needed for a path with spaces.
        s.path = mWords[0];
        s.line = mLine;
        mSteps->push_back(s);
        return true;
    }

    // For commands without arguments, where the event kind says everything.
    bool Simple(toolbox::RawEvent::Kind kind)
    {
        if (!mWords.empty()) return Fail("unexpected \"" + mWords[0] + "\"");
        Add(kind);
        return true;
    }

    std::vector<ScriptStep>* mSteps;
    ScriptError* mError;
    SInt32 mLine = 0;
    // The arguments not yet consumed, with their quoted flags in mQuoted at the same index. Line
    // replaces both for each new line.
    std::vector<std::string> mWords;
    std::vector<bool> mQuoted;
};

}  // namespace

// Tries named keys, then f1 to f15, then a single printable ASCII character. The outputs are
// written only when a key is found.
bool LookUpKey(const std::string& name, UInt8* charCode, UInt8* keyCode)
{
    auto it = NamedKeys().find(name);
    if (it != NamedKeys().end()) {
        *charCode = it->second.charCode;
        *keyCode = it->second.keyCode;
        return true;
    }
    // The length test leaves a lone "f" to the letter case below. "F5" gives n = 5 and so
    // codes[4]; "f16" is out of range, too long for a single character, and fails.
    if (name.size() >= 2 && (name[0] == 'f' || name[0] == 'F')) {
        SInt32 n;
        if (ToInt(name.substr(1), &n) && n >= 1 && n <= 15) {
            // The function keys share one character code, so only the key code tells them apart.
            // The codes follow no order and need this table.
            static const UInt8 codes[15] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64,
                                            0x65, 0x6D, 0x67, 0x6F, 0x69, 0x6B, 0x71};
            *charCode = kFunctionKeyCharCode;
            *keyCode = codes[n - 1];
            return true;
        }
    }
    // The character code is folded to lower case, so "A" and "a" name the same key; a capital is
    // asked for with the shift modifier.
    if (name.size() == 1 && static_cast<UInt8>(name[0]) >= 0x20 && static_cast<UInt8>(name[0]) < 0x7F) {
        *charCode = static_cast<UInt8>(std::tolower(static_cast<unsigned char>(name[0])));
        *keyCode = KeyCodeOfChar(name[0]);
        return true;
    }
    return false;
}

// Replaces the contents of *steps. After a failure it still holds the steps of the lines before
// the bad one.
bool ParseEventScript(const std::string& text, std::vector<ScriptStep>* steps, ScriptError* error)
{
    steps->clear();
    *error = ScriptError{};
    Parser p(steps, error);
    std::istringstream in(text);
    std::string line;
    SInt32 n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Lines that end in CR LF keep their CR after getline; without this it would count as part
        // of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!p.Line(line, n)) return false;
    }
    return true;
}

bool LoadEventScript(const std::string& path, std::vector<ScriptStep>* steps, ScriptError* error)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        *error = ScriptError{0, "cannot read " + path};
        return false;
    }
    std::ostringstream ss;
    // An empty file gives an empty text, which parses as a valid script without steps.
    ss << f.rdbuf();
    return ParseEventScript(ss.str(), steps, error);
}

}  // namespace headless
