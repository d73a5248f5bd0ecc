// Reads the texts a source file hands to the text lookup: a small C++ tokenizer
// (comments, preprocessor lines, character and number literals are passed over;
// string literals are decoded and adjacent ones joined, as the compiler joins
// them), the arguments of calls and the fields of brace initializers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::testing {

struct SourceToken {
    enum class Kind { identifier, literal, number, punctuation };
    Kind kind;
    /// The identifier or punctuation as written ("::" is one token); a literal's decoded bytes.
    std::string text;
    int line = 0;

    bool is(std::string_view punctuation) const { return kind == Kind::punctuation && text == punctuation; }
};

using SourceTokens = std::vector<SourceToken>;

/// One argument of a call or one field of an initializer: a range of tokens.
struct TokenRange {
    const SourceTokens* tokens = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;

    /// Every string literal in the range, nested ones included.
    std::vector<std::string> literals() const;
    /// The tokens as written, without blanks ("meter_.column(i).label").
    std::string spelling() const;
    /// A parameter of a declaration rather than an expression: two names follow each
    /// other ("std::string_view english", "const char* title").
    bool isParameterDeclaration() const;
    int line() const { return begin < end ? (*tokens)[begin].line : 0; }
};

SourceTokens tokenize(std::string_view source);

/// The arguments of a call whose opening parenthesis is at `open`.
std::vector<TokenRange> callArguments(const SourceTokens& tokens, std::size_t open);

/// Every call of `name` (also qualified, "Loc::translate"), as the index of its
/// opening parenthesis; member calls of another object (".name(") are not calls of it.
std::vector<std::size_t> callsOf(const SourceTokens& tokens, std::string_view qualifiedName);

/// The entries of every brace initializer given to `name` ("name{…}", "name = {…}",
/// "name[] = {…}", "name[0] = {…}"). An initializer whose elements are all braced
/// (a table of rows, also inside the double braces of std::array) gives one entry
/// per row; any other gives itself as its one entry. Each entry is its list of fields.
std::vector<std::vector<TokenRange>> initializerEntries(const SourceTokens& tokens, std::string_view name);

} // namespace cadenzio::testing
