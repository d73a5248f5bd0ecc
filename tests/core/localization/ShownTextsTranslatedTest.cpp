// Every text the sources hand to the text lookup has its Czech row. The source
// tree is read as it stands: the literal texts given to `L`, to
// `Loc::translate` and to a kept `LocalizedText`, and, where a call passes on a
// text held elsewhere (`L(title)`), the texts of the place it comes from, which
// this test names. A call of any of them with a text from a place not named here
// fails the test until the place is named, so that no way to the operator's
// screen goes unchecked.
#include "core/localization/CzechTranslations.hpp"
#include "core/localization/SourceTexts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::SourceTokens;
using testing::TokenRange;

/// Where the texts of a call that passes on a held text come from.
struct TextSource {
    enum class Kind {
        /// The literal argument at `index` of every call of `name` in the calling file.
        callArgument,
        /// Field `index` (all fields: -1) of the entries initializing `name` in `file`.
        initializerField,
        /// The system's texts (C locale) of the error numbers in `errors`.
        systemErrors,
    };
    Kind kind;
    std::string name;
    int index = 0;
    std::string file;
    std::vector<int> errors;
};

TextSource argumentOf(std::string function, int index) {
    return {TextSource::Kind::callArgument, function, index, {}, {}};
}
TextSource fieldOf(std::string file, std::string name, int index) {
    return {TextSource::Kind::initializerField, name, index, file, {}};
}
TextSource systemErrorsOf(std::vector<int> errors) { return {TextSource::Kind::systemErrors, {}, 0, {}, errors}; }

/// A call that hands the lookup a text held elsewhere: the file, the argument as
/// written, and where its texts come from.
struct PassedOnText {
    std::string file;
    std::string argument;
    TextSource source;
};

const std::vector<PassedOnText>& passedOnTexts() {
    static const std::vector<PassedOnText> sites = {
        {"src/app/window/qt/OrvoMainWindow.cpp", "title", argumentOf("addCommand", 2)},
        {"src/audio/midi/MIDIContentSummary.cpp", "english", argumentOf("addLine", 1)},
        {"src/ui/stage/SetCountdownStageLayout.cpp", "label", argumentOf("compactTime", 0)},
        {"src/audio/midi/GuitarAmpMIDINotes.cpp", "line",
         fieldOf("src/audio/midi/GuitarAmpMIDINotes.cpp", "fixedLines", -1)},
        {"src/core/model/SongTag.cpp", "english", fieldOf("src/core/tags/TagTables.cpp", "keyInfos", 1)},
        {"src/core/reports/WhatsNew.cpp", "key", fieldOf("src/core/reports/WhatsNew.cpp", "list", 1)},
        {"src/ui/mixer/qt/GroupBusMeterView.cpp", "meter_.column(i).label",
         fieldOf("src/ui/mixer/GroupBusMeterLayout.cpp", "columns", 4)},
        {"src/ui/tracks/TrackMIDIDestinationControl.cpp", "section.header",
         fieldOf("src/ui/tracks/TrackMIDIDestinationControl.cpp", "sections", 1)},
        {"src/ui/transport/qt/TransportBarView.cpp", "item.title",
         fieldOf("src/ui/transport/TransportBarLayout.hpp", "buttons", 1)},
        // The reason of a failed file operation: the errors that opening, reading,
        // copying and saving a file meet. Rarer ones keep the system's English text.
        {"src/core/io/FailureReason.cpp", "text",
         systemErrorsOf({ENOENT, EACCES, EPERM, ELOOP, ENAMETOOLONG, EISDIR, ENOTDIR, EIO, ENOSPC, EDQUOT, EROFS,
                         EEXIST, EMFILE, EFBIG})},
    };
    return sites;
}

/// The functions (and the kept text's constructor) whose first argument is looked up.
constexpr const char* lookups[] = {"L", "Loc::translate", "LocalizedText"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct FoundText {
    std::string text;
    std::string where;
};

/// The sources below src/, each read as tokens when first asked for.
class SourceTree {
public:
    explicit SourceTree(const fs::path& root) {
        for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp" && extension != ".inc"))
                continue;
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            // The lookup's own definition and its table.
            if (relative.starts_with("src/core/localization/")) continue;
            texts_.emplace(relative, readFile(entry.path()));
        }
    }

    const std::map<std::string, std::string>& files() const { return texts_; }

    const SourceTokens& tokens(const std::string& file) {
        const auto read = tokens_.find(file);
        if (read != tokens_.end()) return read->second;
        const auto text = texts_.find(file);
        return tokens_.emplace(file, testing::tokenize(text == texts_.end() ? std::string() : text->second))
            .first->second;
    }

private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, SourceTokens> tokens_;
};

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line); }

/// The texts of one source; `problems` collects arguments it cannot read.
std::vector<FoundText> textsOf(SourceTree& tree, const PassedOnText& site, std::vector<std::string>& problems) {
    std::vector<FoundText> texts;
    const TextSource& source = site.source;
    switch (source.kind) {
    case TextSource::Kind::callArgument: {
        const SourceTokens& tokens = tree.tokens(site.file);
        for (const std::size_t call : testing::callsOf(tokens, source.name)) {
            const std::vector<TokenRange> arguments = testing::callArguments(tokens, call);
            if (arguments.size() <= static_cast<std::size_t>(source.index)) continue;
            const TokenRange& argument = arguments[static_cast<std::size_t>(source.index)];
            if (argument.isParameterDeclaration()) continue;
            const std::vector<std::string> literals = argument.literals();
            if (literals.empty())
                problems.push_back(at(site.file, argument.line()) + ": " + source.name + "(… " + argument.spelling() +
                                   " …) passes on a text held elsewhere");
            for (const std::string& text : literals) texts.push_back({text, at(site.file, argument.line())});
        }
        break;
    }
    case TextSource::Kind::initializerField:
        for (const auto& entry : testing::initializerEntries(tree.tokens(source.file), source.name)) {
            for (std::size_t i = 0; i < entry.size(); ++i) {
                if (source.index >= 0 && static_cast<int>(i) != source.index) continue;
                for (const std::string& text : entry[i].literals())
                    texts.push_back({text, at(source.file, entry[i].line())});
            }
        }
        break;
    case TextSource::Kind::systemErrors: {
        static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
        for (const int error : source.errors)
            texts.push_back({::strerror_l(error, english), "the system's error texts"});
        break;
    }
    }
    return texts;
}

TEST(ShownTextsTranslated, TheScannerReadsTextsAsTheCompilerDoes) {
    const SourceTokens tokens = testing::tokenize(R"cpp(
#include "not/a/text.hpp"
#define SHOUT(x) L("macro " x)
// L("commented out")
/* L("also
   commented out") */
int frames = 65'536; char quote = '"'; auto wide = L"wide";
auto a = L("Joined " "text" "\u2192 \x41\101 \"quoted\"\n");
auto b = L(isPlaying ? "Pause" : "Play", count);
auto c = L(R"(raw "text")");
auto d = object.L("member call");
std::string L(std::string_view text, Args&&... args);
auto e = L(meter_.column(i).label);
auto f = Loc::translate(reason);
)cpp");
    std::vector<std::string> found;
    std::vector<std::string> held;
    for (const char* lookup : lookups) {
        for (const std::size_t call : testing::callsOf(tokens, lookup)) {
            const TokenRange first = testing::callArguments(tokens, call).front();
            if (first.isParameterDeclaration()) continue;
            for (const std::string& text : first.literals()) found.push_back(text);
            if (first.literals().empty()) held.push_back(first.spelling() + "@" + std::to_string(first.line()));
        }
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Joined text\u2192 AA \"quoted\"\n", "Pause", "Play", "raw \"text\""}));
    EXPECT_EQ(held, (std::vector<std::string>{"meter_.column(i).label@13", "reason@14"}));

    const SourceTokens tables = testing::tokenize(R"cpp(
constexpr std::array<Row, 2> rows{{
    {Kind::a, "First", 1},
    {Kind::b, "Sec" "ond", 2},
}};
constexpr std::string_view lines[] = {"One", "Two"};
columns[0] = {travel, "", "Level"};
std::array<Row, 2> columns{};
)cpp");
    const auto fieldTexts = [&](const char* name, std::size_t field) {
        std::vector<std::string> texts;
        for (const auto& entry : testing::initializerEntries(tables, name))
            if (field < entry.size())
                for (const std::string& text : entry[field].literals()) texts.push_back(text);
        return texts;
    };
    EXPECT_EQ(fieldTexts("rows", 1), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(fieldTexts("lines", 1), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(fieldTexts("columns", 2), (std::vector<std::string>{"Level"}));
}

TEST(ShownTextsTranslated, EveryTextHandedToTheLookupHasItsCzechRow) {
    SourceTree tree(CADENZIO_SOURCE_DIR);
    ASSERT_GT(tree.files().size(), 100u) << "the source tree was not found at " << CADENZIO_SOURCE_DIR;

    std::vector<FoundText> texts;
    std::vector<std::string> problems;
    std::set<const PassedOnText*> seen;
    for (const auto& [file, source] : tree.files()) {
        // Only a file that names a lookup can call it.
        if (source.find("L(") == std::string::npos && source.find("translate(") == std::string::npos &&
            source.find("LocalizedText(") == std::string::npos)
            continue;
        const SourceTokens& tokens = tree.tokens(file);
        for (const char* lookup : lookups) {
            for (const std::size_t call : testing::callsOf(tokens, lookup)) {
                const std::vector<TokenRange> arguments = testing::callArguments(tokens, call);
                if (arguments.empty() || arguments.front().isParameterDeclaration()) continue;
                const TokenRange& text = arguments.front();
                for (const std::string& literal : text.literals()) texts.push_back({literal, at(file, text.line())});
                if (!text.literals().empty()) continue;
                const auto& sites = passedOnTexts();
                const auto site = std::find_if(sites.begin(), sites.end(), [&](const PassedOnText& s) {
                    return s.file == file && s.argument == text.spelling();
                });
                if (site == sites.end()) {
                    problems.push_back(at(file, text.line()) + ": " + lookup + "(" + text.spelling() +
                                       ") – name where its texts come from in this test");
                    continue;
                }
                seen.insert(&*site);
            }
        }
    }
    for (const PassedOnText& site : passedOnTexts()) {
        if (!seen.contains(&site)) {
            problems.push_back(site.file + ": no call passes on " + site.argument +
                               " any more – drop it from this test");
            continue;
        }
        const std::vector<FoundText> found = textsOf(tree, site, problems);
        if (found.empty()) problems.push_back(site.file + ": no text found for " + site.argument);
        texts.insert(texts.end(), found.begin(), found.end());
    }

    const auto& table = CzechTranslations::table();
    std::set<std::string> listed;
    std::string missing;
    for (const FoundText& found : texts) {
        if (table.contains(found.text) || !listed.insert(found.text).second) continue;
        missing += "\n  " + found.where + ": \"" + found.text + "\"";
    }
    EXPECT_TRUE(missing.empty()) << listed.size() << " text(s) without a Czech row:" << missing;
    std::string unread;
    for (const std::string& problem : problems) unread += "\n  " + problem;
    EXPECT_TRUE(problems.empty()) << unread;
    std::set<std::string> distinct;
    for (const FoundText& found : texts) distinct.insert(found.text);
    EXPECT_GT(distinct.size(), 500u) << "the scan finds far fewer texts than the sources hold";
}

} // namespace
} // namespace cadenzio
