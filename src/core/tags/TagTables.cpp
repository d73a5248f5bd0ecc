/*
 * Holds the rows that turn the field names of several tag formats into one shared set of keys, and
 * the order and labels those keys are shown with. The key list at the top is the single source for
 * knownOrder() and englishLabel(), while each format has its own lookup table leading to the same
 * keys. AudioTagReader's collector uses the free-name table and the skipped prefixes while
 * storing, then the key order while sorting. Lookups compare exact bytes, so the case and spaces
 * of a row matter.
 */
#include "core/tags/TagTables.hpp"

#include <initializer_list>

namespace cadenzio {
namespace {

// Both views point at string literals, so copies handed out by the functions below stay valid for
// the whole run.
struct KeyInfo {
    std::string_view key;
    std::string_view label;
};

// The row order is the display order, so moving a row moves that tag in the sorted list. A new row
// needs the count of 26 raised here and in knownOrder(), in its declaration as well as its
// definition. A key used in the tables below but absent here still gets stored, but it sorts after
// the known ones and has no label.
constexpr std::array<KeyInfo, 26> keyInfos{{
    {"title", "Title"},
    {"artist", "Artist"},
    {"album", "Album"},
    {"albumArtist", "Album artist"},
    {"year", "Year"},
    {"originalYear", "Original year"},
    {"track", "Track number"},
    {"disc", "Disc"},
    {"genre", "Genre"},
    {"bpm", "BPM"},
    {"key", "Musical key"},
    {"mood", "Mood"},
    {"composer", "Composer"},
    {"lyricist", "Lyricist"},
    {"conductor", "Conductor"},
    {"remixer", "Remixed by"},
    {"engineer", "Engineer"},
    {"grouping", "Grouping"},
    {"subtitle", "Subtitle"},
    {"comment", "Comment"},
    {"publisher", "Publisher"},
    {"copyright", "Copyright"},
    {"isrc", "ISRC"},
    {"language", "Language"},
    {"encodedBy", "Encoded by"},
    {"software", "Software"},
}};

using Rows = std::initializer_list<std::pair<const char*, const char*>>;

// Copies the literal rows into owned strings, which lets callers search with a std::string built
// from a file's bytes.
TagTables::KeyTable makeTable(Rows rows) {
    TagTables::KeyTable table;
    // emplace keeps the first row when a name occurs twice; a later duplicate is ignored without
    // any error.
    for (const auto& [name, key] : rows) table.emplace(name, key);
    return table;
}

} // namespace

// Three-character names are the ID3v2.2 forms of the four-character ones. Several frames may lead
// to one key, and the collector then merges their values: "1999" from TYER followed by "2001" from
// TDRC, both added under "year", become "1999 / 2001".
const TagTables::KeyTable& TagTables::id3Frames() {
    static const KeyTable table = makeTable({
        {"TIT2", "title"},        {"TT2", "title"},        {"TPE1", "artist"},      {"TP1", "artist"},
        {"TALB", "album"},        {"TAL", "album"},        {"TPE2", "albumArtist"}, {"TP2", "albumArtist"},
        {"TYER", "year"},         {"TDRC", "year"},        {"TYE", "year"},         {"TORY", "originalYear"},
        {"TDOR", "originalYear"}, {"TOR", "originalYear"}, {"TRCK", "track"},       {"TRK", "track"},
        {"TPOS", "disc"},         {"TPA", "disc"},         {"TCON", "genre"},       {"TCO", "genre"},
        {"TBPM", "bpm"},          {"TBP", "bpm"},          {"TKEY", "key"},         {"TKE", "key"},
        {"TMOO", "mood"},         {"TCOM", "composer"},    {"TCM", "composer"},     {"TEXT", "lyricist"},
        {"TXT", "lyricist"},      {"TPE3", "conductor"},   {"TP3", "conductor"},    {"TPE4", "remixer"},
        {"TP4", "remixer"},       {"TIT1", "grouping"},    {"TT1", "grouping"},     {"TIT3", "subtitle"},
        {"TT3", "subtitle"},      {"TPUB", "publisher"},   {"TPB", "publisher"},    {"TCOP", "copyright"},
        {"TCR", "copyright"},     {"TSRC", "isrc"},        {"TRC", "isrc"},         {"TLAN", "language"},
        {"TLA", "language"},      {"TENC", "encodedBy"},   {"TEN", "encodedBy"},    {"TSSE", "software"},
        {"TSS", "software"},
    });
    return table;
}

// The collector trims and upper-cases a name before searching here, so a row with lower-case
// letters would never match: "Album Artist" is found as "ALBUM ARTIST". A name without a row is
// stored under its own spelling. TRACKTOTAL and its like must stay out of this table, because
// sorted() recognises them by that spelling; mapped to "track", a total of 12 would merge into "3
// / 12" instead of folding into "3/12".
const TagTables::KeyTable& TagTables::namedFields() {
    static const KeyTable table = makeTable({
        {"TITLE", "title"},
        {"ARTIST", "artist"},
        {"ALBUM", "album"},
        {"ALBUMARTIST", "albumArtist"},
        {"ALBUM ARTIST", "albumArtist"},
        {"ALBUM_ARTIST", "albumArtist"},
        {"DATE", "year"},
        {"YEAR", "year"},
        {"ORIGINALDATE", "originalYear"},
        {"ORIGINALYEAR", "originalYear"},
        {"TRACKNUMBER", "track"},
        {"TRACK", "track"},
        {"DISCNUMBER", "disc"},
        {"DISC", "disc"},
        {"GENRE", "genre"},
        {"BPM", "bpm"},
        {"TBPM", "bpm"},
        {"KEY", "key"},
        {"INITIALKEY", "key"},
        {"INITIAL KEY", "key"},
        {"MOOD", "mood"},
        {"COMPOSER", "composer"},
        {"LYRICIST", "lyricist"},
        {"CONDUCTOR", "conductor"},
        {"REMIXER", "remixer"},
        {"ENGINEER", "engineer"},
        {"GROUPING", "grouping"},
        {"SUBTITLE", "subtitle"},
        {"COMMENT", "comment"},
        {"DESCRIPTION", "comment"},
        {"LABEL", "publisher"},
        {"PUBLISHER", "publisher"},
        {"ORGANIZATION", "publisher"},
        {"COPYRIGHT", "copyright"},
        {"ISRC", "isrc"},
        {"LANGUAGE", "language"},
        {"ENCODEDBY", "encodedBy"},
        {"ENCODED-BY", "encodedBy"},
        {"ENCODED BY", "encodedBy"},
        {"ENCODER", "software"},
    });
    return table;
}

// ITRK and IPRT both give "track". When both are added with the same number, the collector finds
// the second value already covered and keeps just one.
const TagTables::KeyTable& TagTables::infoChunks() {
    static const KeyTable table = makeTable({
        {"INAM", "title"},
        {"IART", "artist"},
        {"IPRD", "album"},
        {"ICRD", "year"},
        {"ITRK", "track"},
        {"IPRT", "track"},
        {"IGNR", "genre"},
        {"IENG", "engineer"},
        {"ISBJ", "subtitle"},
        {"ICMT", "comment"},
        {"ICOP", "copyright"},
        {"ILNG", "language"},
        {"ISFT", "software"},
    });
    return table;
}

// Chunk identifiers are four characters long, so the space that ends "(c) " is part of the name
// and must stay.
const TagTables::KeyTable& TagTables::aiffChunks() {
    static const KeyTable table = makeTable({
        {"NAME", "title"},
        {"AUTH", "artist"},
        {"(c) ", "copyright"},
        {"ANNO", "comment"},
    });
    return table;
}

const TagTables::KeyTable& TagTables::mp4Atoms() {
    // Types beginning with byte A9 hex, read as ISO 8859-1, begin with U+00A9.
    static const KeyTable table = makeTable({
        {"\u00A9nam", "title"},
        {"\u00A9ART", "artist"},
        {"\u00A9alb", "album"},
        {"aART", "albumArtist"},
        {"\u00A9day", "year"},
        {"\u00A9gen", "genre"},
        {"\u00A9wrt", "composer"},
        {"\u00A9con", "conductor"},
        {"\u00A9grp", "grouping"},
        {"\u00A9st3", "subtitle"},
        {"\u00A9cmt", "comment"},
        {"cprt", "copyright"},
        {"\u00A9enc", "encodedBy"},
        {"\u00A9too", "software"},
        {"\u00A9lyr", ""},
    });
    return table;
}

// Holds whole identifiers, not prefixes, so the four-character and three-character forms each need
// an entry of their own, such as TLEN and TLE.
const std::unordered_set<std::string>& TagTables::id3Skipped() {
    static const std::unordered_set<std::string> set{
        "TLEN", "TSOA", "TSOP", "TSOT", "TSO2", "TSOC", "TDEN", "TDTG", "TFLT", "TSIZ", "TDLY", "TDAT",
        "TIME", "TRDA", "TMED", "TOWN", "TLE",  "TSI",  "TDA",  "TIM",  "TRD",  "TDY",  "TFT",  "TMT",
    };
    return set;
}

// The collector tests these before it looks in namedFields(), so a prefix that also fits a row
// there would hide that row. The endings matter: "REPLAYGAIN_" skips REPLAYGAIN_TRACK_GAIN but not
// a field called just REPLAYGAIN, while "ITUN" skips every name that starts with those four
// letters. A skipped field still counts towards the collector's field limit.
const std::array<std::string_view, 8>& TagTables::skippedPrefixes() {
    static constexpr std::array<std::string_view, 8> prefixes{
        "REPLAYGAIN_", "MUSICBRAINZ_",           "MUSICBRAINZ ", "ACOUSTID",
        "ITUN",        "METADATA_BLOCK_PICTURE", "COVERART",     "WAVEFORMATEXTENSIBLE_CHANNEL_MASK",
    };
    return prefixes;
}

// The position of a name is its genre number, so rows must not be sorted, removed or inserted: 0
// is "Blues", 17 is "Rock" and 79 is "Hard Rock". TagText::genreName() indexes this array directly
// after checking that the number is at most 79.
const std::array<std::string_view, 80>& TagTables::genres() {
    static constexpr std::array<std::string_view, 80> names{
        "Blues",
        "Classic Rock",
        "Country",
        "Dance",
        "Disco",
        "Funk",
        "Grunge",
        "Hip-Hop",
        "Jazz",
        "Metal",
        "New Age",
        "Oldies",
        "Other",
        "Pop",
        "R&B",
        "Rap",
        "Reggae",
        "Rock",
        "Techno",
        "Industrial",
        "Alternative",
        "Ska",
        "Death Metal",
        "Pranks",
        "Soundtrack",
        "Euro-Techno",
        "Ambient",
        "Trip-Hop",
        "Vocal",
        "Jazz+Funk",
        "Fusion",
        "Trance",
        "Classical",
        "Instrumental",
        "Acid",
        "House",
        "Game",
        "Sound Clip",
        "Gospel",
        "Noise",
        "AlternRock",
        "Bass",
        "Soul",
        "Punk",
        "Space",
        "Meditative",
        "Instrumental Pop",
        "Instrumental Rock",
        "Ethnic",
        "Gothic",
        "Darkwave",
        "Techno-Industrial",
        "Electronic",
        "Pop-Folk",
        "Eurodance",
        "Dream",
        "Southern Rock",
        "Comedy",
        "Cult",
        "Gangsta",
        "Top 40",
        "Christian Rap",
        "Pop/Funk",
        "Jungle",
        "Native American",
        "Cabaret",
        "New Wave",
        "Psychadelic",
        "Rave",
        "Showtunes",
        "Trailer",
        "Lo-Fi",
        "Tribal",
        "Acid Punk",
        "Acid Jazz",
        "Polka",
        "Retro",
        "Musical",
        "Rock & Roll",
        "Hard Rock",
    };
    return names;
}

// The collector emits the tags with these keys first, in this order, and then the remaining ones
// in the order they were added.
const std::array<std::string_view, 26>& TagTables::knownOrder() {
    static constexpr std::array<std::string_view, 26> keys = [] {
        std::array<std::string_view, 26> out{};
        // Runs at compile time, so a key list longer than this array stops the build rather than
        // writing past its end.
        for (std::size_t i = 0; i < keyInfos.size(); ++i) out[i] = keyInfos[i].key;
        return out;
    }();
    return keys;
}

// A linear search is enough for so few rows. The comparison is case-sensitive: "bpm" gives "BPM",
// while "Bpm" gives an empty view.
std::string_view TagTables::englishLabel(std::string_view key) {
    for (const KeyInfo& info : keyInfos) {
        if (info.key == key) return info.label;
    }
    return {};
}

} // namespace cadenzio
