/*
 * Splits C++ source into a flat list of tokens and finds in it the calls of a function, the
 * arguments of a call and the entries of an initializer. One pass drops comments, preprocessor
 * lines and character literals and decodes string literals; there is no parsing of types or
 * scopes. The searches then work on token indexes: the index of an opening bracket found by one is
 * what the splitting at commas starts from. The resulting ranges point into the token list instead
 * of copying it, so the list must outlive them and stay unchanged.
 */
#include "core/localization/SourceTexts.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/unistr.h>

namespace cadenzio::testing {
namespace {

// Plain ASCII comparisons, independent of the locale. Bytes of a non-ASCII letter outside a
// literal are no name characters and become punctuation.
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

// Gives -1 for anything but a hex digit, which is how the reader of "\x" finds the end of its
// digits.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view source) : s_(source) {}

    SourceTokens run() {
        // True until the first token of a line. Blanks and comments leave it as it is, so an
        // indented "#" still starts a preprocessor line, while one after a token does not.
        bool lineStart = true;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
            } else if (lineStart && c == '#') {
                skipPreprocessorLine();
            } else if (s_.substr(i_).starts_with("//")) {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (s_.substr(i_).starts_with("/*")) {
                skipBlockComment();
            } else {
                lineStart = false;
                token();
            }
        }
        // The tokens are moved out, so a Tokenizer is good for one run.
        return std::move(tokens_);
    }

private:
    void token() {
        const char c = s_[i_];
        if (isNameStart(c)) {
            std::size_t end = i_;
            while (end < s_.size() && isNameChar(s_[end])) ++end;
            const std::string_view name = s_.substr(i_, end - i_);
            // These names are a prefix only when a quote follows directly: L"wide" is a literal,
            // while in L("text") the bracket follows and L stays an identifier that callsOf can
            // find.
            const bool prefix = name == "u8" || name == "u" || name == "U" || name == "L";
            const bool rawPrefix = name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
            if (end < s_.size() && s_[end] == '"' && (prefix || rawPrefix)) {
                i_ = end;
                // raw() or quoted() runs before the body of literal() and sets literalLine_, which
                // literal() then reads.
                literal(rawPrefix ? raw() : quoted());
            } else if (end < s_.size() && s_[end] == '\'' && prefix) {
                i_ = end;
                skipCharacter();
            } else {
                push(SourceToken::Kind::identifier, std::string(name));
                i_ = end;
            }
        } else if (isDigit(c) || (c == '.' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1]))) {
            number();
        } else if (c == '"') {
            literal(quoted());
        } else if (c == '\'') {
            skipCharacter();
        } else if (s_.substr(i_).starts_with("::")) {
            // "::" is kept as one token because callsOf expects it between the parts of a name.
            // Other operators come one character at a time, so "->" is "-" and then ">".
            push(SourceToken::Kind::punctuation, "::");
            i_ += 2;
        } else {
            push(SourceToken::Kind::punctuation, std::string(1, c));
            ++i_;
        }
    }

    void push(SourceToken::Kind kind, std::string text) { tokens_.push_back({kind, std::move(text), line_}); }

    /// Adjacent literals are one text, as the compiler joins them.
    void literal(std::string text) {
        // Blanks, line ends and comments leave no token, so "Sec" "ond" on two lines still joins
        // to "Second". The joined token keeps the line of its first part.
        if (!tokens_.empty() && tokens_.back().kind == SourceToken::Kind::literal)
            tokens_.back().text += text;
        else
            tokens_.push_back({SourceToken::Kind::literal, std::move(text), literalLine_});
    }

    void skipPreprocessorLine() {
        while (i_ < s_.size() && s_[i_] != '\n') {
            // A backslash before the line end continues the line. Both characters are stepped over
            // and the line counted, so the whole body of a macro is skipped and later line numbers
            // stay right.
            if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') {
                ++line_;
                ++i_;
            }
            ++i_;
        }
    }

    void skipBlockComment() {
        const std::size_t end = s_.find("*/", i_ + 2);
        const std::size_t stop = end == std::string_view::npos ? s_.size() : end + 2;
        line_ += static_cast<int>(std::count(s_.begin() + static_cast<std::ptrdiff_t>(i_),
                                             s_.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        i_ = stop;
    }

    /// Digits, letters, digit separators ('), points and the sign of an exponent.
    void number() {
        const std::size_t start = i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // The character before decides about a sign: "1e+5" is one token, "1+5" is three.
            // Taking the apostrophe in 65'536 as part of the number keeps it from opening a
            // character literal.
            const char before = i_ > start ? s_[i_ - 1] : '\0';
            const bool exponentSign =
                (c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P');
            if (!(isNameChar(c) || c == '.' || c == '\'' || exponentSign)) break;
            ++i_;
        }
        push(SourceToken::Kind::number, std::string(s_.substr(start, i_ - start)));
    }

    // Stepping over the whole literal keeps the quote in '"' from opening a string. A backslash
    // takes the next character with it, so '\'' does not end early.
    void skipCharacter() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        ++i_;
    }

    std::string raw() {
        literalLine_ = line_;
        const std::size_t open = s_.find('(', i_);
        // The delimiter between the quote and the bracket is part of the end mark: R"cpp(a)cpp"
        // ends only at )cpp", and a plain )" inside belongs to the text.
        const std::string closing = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
        const std::size_t end = s_.find(closing, open);
        const std::string_view text = s_.substr(open + 1, end - open - 1);
        // The text may span lines. They are counted here, after literalLine_ has kept the line
        // where the literal began.
        line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        i_ = end + closing.size();
        return std::string(text);
    }

    // Starts at the opening quote and ends behind the closing one. Each backslash is handed to
    // escape() with what follows it, so an escaped quote does not end the text.
    std::string quoted() {
        literalLine_ = line_;
        ++i_;
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            if (s_[i_] != '\\') {
                out += s_[i_++];
                continue;
            }
            ++i_;
            escape(out);
        }
        ++i_;
        return out;
    }

    void escape(std::string& out) {
        const char c = s_[i_++];
        switch (c) {
        case 'n': out += '\n'; return;
        case 't': out += '\t'; return;
        case 'r': out += '\r'; return;
        case 'a': out += '\a'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'v': out += '\v'; return;
        case 'x': {
            std::uint32_t value = 0;
            // Takes as many hex digits as follow, as C++ does, and adds one byte: \x41 is 4 * 16 +
            // 1 = 65, "A".
            while (i_ < s_.size() && hexValue(s_[i_]) >= 0)
                value = value * 16 + static_cast<std::uint32_t>(hexValue(s_[i_++]));
            out += static_cast<char>(value);
            return;
        }
        case 'u':
        case 'U': {
            std::uint32_t value = 0;
            for (int digits = c == 'u' ? 4 : 8; digits > 0 && i_ < s_.size(); --digits)
                value = value * 16 + static_cast<std::uint32_t>(hexValue(s_[i_++]));
            icu::UnicodeString(static_cast<UChar32>(value)).toUTF8String(out);
            return;
        }
        default:
            // One to three octal digits: \101 is 1 * 64 + 0 * 8 + 1 = 65, "A". "\0" is read here
            // as well.
            if (c >= '0' && c <= '7') {
                std::uint32_t value = static_cast<std::uint32_t>(c - '0');
                for (int more = 0; more < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++more)
                    value = value * 8 + static_cast<std::uint32_t>(s_[i_++] - '0');
                out += static_cast<char>(value);
                return;
            }
            out += c; // \\ \" \' \?
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    // The line where the latest literal began; line_ may already be further on after a raw
    // literal.
    int literalLine_ = 1;
    SourceTokens tokens_;
};

bool opens(const SourceToken& token) { return token.is("(") || token.is("[") || token.is("{"); }
bool closes(const SourceToken& token) { return token.is(")") || token.is("]") || token.is("}"); }

/// The index of the bracket that closes the one at `open`; the end when there is none.
std::size_t matchingClose(const SourceTokens& tokens, std::size_t open) {
    // The three kinds of bracket share one count, which the bracket at `open` itself raises to 1.
    // Angle brackets are not counted.
    int depth = 0;
    for (std::size_t k = open; k < tokens.size(); ++k) {
        if (opens(tokens[k])) ++depth;
        if (closes(tokens[k]) && --depth == 0) return k;
    }
    return tokens.size();
}

/// A range that is one braced group and nothing else.
bool isBraced(const TokenRange& range) {
    // The first brace has to close at the very last token; a range such as {1} + {2} starts and
    // ends with braces but is not one group.
    return range.begin < range.end && (*range.tokens)[range.begin].is("{") &&
           matchingClose(*range.tokens, range.begin) == range.end - 1;
}

} // namespace

// Literals at any depth are taken, in order: isPlaying ? "Pause" : "Play" gives both texts.
std::vector<std::string> TokenRange::literals() const {
    std::vector<std::string> found;
    for (std::size_t k = begin; k < end; ++k)
        if ((*tokens)[k].kind == SourceToken::Kind::literal) found.push_back((*tokens)[k].text);
    return found;
}

// Tokens are joined without blanks and literals appear decoded, so a text compared with this must
// be written the same way, as in meter_.column(i).label.
std::string TokenRange::spelling() const {
    std::string text;
    for (std::size_t k = begin; k < end; ++k) {
        const SourceToken& token = (*tokens)[k];
        text += token.kind == SourceToken::Kind::literal ? "\"" + token.text + "\"" : token.text;
    }
    return text;
}

// Two names side by side, as in "std::string_view text", occur in a declaration but not in an
// ordinary expression. The words excluded below are identifiers to the tokenizer too, yet may
// stand before a name in an argument.
bool TokenRange::isParameterDeclaration() const {
    for (std::size_t k = begin; k + 1 < end; ++k) {
        const SourceToken& first = (*tokens)[k];
        const SourceToken& second = (*tokens)[k + 1];
        if (first.kind == SourceToken::Kind::identifier && second.kind == SourceToken::Kind::identifier &&
            first.text != "new" && first.text != "sizeof" && first.text != "not")
            return true;
    }
    return false;
}

SourceTokens tokenize(std::string_view source) { return Tokenizer(source).run(); }

std::vector<TokenRange> callArguments(const SourceTokens& tokens, std::size_t open) {
    std::vector<TokenRange> arguments;
    const std::size_t close = matchingClose(tokens, open);
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t k = open + 1; k < close; ++k) {
        if (opens(tokens[k])) ++depth;
        if (closes(tokens[k])) --depth;
        // Only a comma outside all inner brackets separates: f(a, g(b, c)) gives the two ranges a
        // and g(b, c). Empty brackets give no range.
        if (depth == 0 && tokens[k].is(",")) {
            arguments.push_back({&tokens, start, k});
            start = k + 1;
        }
    }
    // A trailing comma leaves no empty last element.
    if (start < close) arguments.push_back({&tokens, start, close});
    return arguments;
}

std::vector<std::size_t> callsOf(const SourceTokens& tokens, std::string_view qualifiedName) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t separator = qualifiedName.find("::", from);
        // For the last part `separator` is npos; the count is then larger than what is left, and
        // substr takes the rest.
        parts.push_back(qualifiedName.substr(from, separator - from));
        if (separator == std::string_view::npos) break;
        from = separator + 2;
    }
    // The names and the "::" between them: "Loc::translate" takes 2 * 2 - 1 = 3 tokens, so its
    // bracket is expected at k + 3; for "L" it is at k + 1.
    const std::size_t length = parts.size() * 2 - 1;
    std::vector<std::size_t> calls;
    for (std::size_t k = 0; k + length < tokens.size(); ++k) {
        bool matches = tokens[k + length].is("(");
        for (std::size_t p = 0; matches && p < parts.size(); ++p) {
            const SourceToken& name = tokens[k + 2 * p];
            matches = name.kind == SourceToken::Kind::identifier && name.text == parts[p] &&
                      (p == 0 || tokens[k + 2 * p - 1].is("::"));
        }
        // A name after "." or "->" belongs to some object and is another function, so
        // object.L("text") is not counted.
        const bool member =
            k > 0 && (tokens[k - 1].is(".") || (tokens[k - 1].is(">") && k > 1 && tokens[k - 2].is("-")));
        // The index of the opening bracket is stored, not that of the name, as callArguments needs
        // it.
        if (matches && !member) calls.push_back(k + length);
    }
    return calls;
}

std::vector<std::vector<TokenRange>> initializerEntries(const SourceTokens& tokens, std::string_view name) {
    std::vector<std::vector<TokenRange>> entries;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != SourceToken::Kind::identifier || tokens[k].text != name) continue;
        if (k > 0 && tokens[k - 1].is(".")) continue;
        std::size_t open = k + 1;
        // Steps over an array bound or index, so that both lines[] = {…} and columns[0] = {…} are
        // found. The "=" is optional, as in rows{{…}}. A mere use of the name has no brace here
        // and is passed over.
        if (open < tokens.size() && tokens[open].is("[")) open = matchingClose(tokens, open) + 1;
        if (open < tokens.size() && tokens[open].is("=")) ++open;
        if (open >= tokens.size() || !tokens[open].is("{")) continue;
        // A lone braced element is opened once more below. For a table with a single row {{a, b}}
        // this gives the elements a and b, which then count as one entry, the same result as for a
        // row.
        std::vector<TokenRange> elements = callArguments(tokens, open);
        // The double braces of std::array.
        if (elements.size() == 1 && isBraced(elements.front()))
            elements = callArguments(tokens, elements.front().begin);
        // The check for emptiness is needed because all_of is true for no elements; name{}
        // therefore gives one entry without fields.
        const bool table = !elements.empty() && std::all_of(elements.begin(), elements.end(),
                                                            [](const TokenRange& e) { return isBraced(e); });
        if (!table) {
            // A flat list is one entry whose elements are its fields: in {"One", "Two"} field 1 is
            // "Two".
            entries.push_back(std::move(elements));
            continue;
        }
        // In a table each row is an entry of its own, so a field index means the same column in
        // every row.
        for (const TokenRange& row : elements) entries.push_back(callArguments(tokens, row.begin));
    }
    return entries;
}

} // namespace cadenzio::testing
