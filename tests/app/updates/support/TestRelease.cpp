/*
 * Makes signed releases and the RSS feed that offers them. A release starts as archive bytes, from
 * which the length and signature of its feed item are taken; feedDocument then writes any number
 * of such items as XML.
 */
#include "app/updates/support/TestRelease.hpp"

#include "core/text/Base64.hpp"

namespace cadenzio::testing {
namespace {

// Serves both element text and quoted attributes, hence the quote character. Going character by
// character keeps the ampersands it adds from being escaped again: "A & B" becomes "A &amp; B".
std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

} // namespace

TestRelease TestRelease::of(const std::string& version, const TestSigningKey& key, const std::string& url) {
    return withEntries(version, versionTree(version), key, url);
}

TestRelease TestRelease::withEntries(const std::string& version, const std::vector<TestArchiveEntry>& entries,
                                     const TestSigningKey& key, const std::string& url) {
    TestRelease release;
    // The archive comes first, since length and signature below describe exactly these bytes; a
    // test that alters them afterwards has a release that no longer matches its item.
    release.archive = makeTarXz(entries);
    release.item.version = version;
    release.item.displayVersion = version;
    release.item.archiveURL = url;
    release.item.length = release.archive.size();
    release.item.signature = key.sign(release.archive);
    release.item.releaseNotes = "What changed in " + version + ".";
    return release;
}

std::string feedDocument(const std::vector<UpdateItem>& items) {
    std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<rss version=\"2.0\" xmlns:cadenzio=\"urn:cadenzio:updates\">\n<channel>\n"
                           "<title>Cadenzio Orvo</title>\n";
    for (const UpdateItem& item : items) {
        document += "<item>\n<title>Cadenzio Orvo " + escaped(item.displayVersion) + "</title>\n";
        document += "<cadenzio:version>" + escaped(item.version) + "</cadenzio:version>\n";
        document += "<cadenzio:displayVersion>" + escaped(item.displayVersion) + "</cadenzio:displayVersion>\n";
        document += "<description>" + escaped(item.releaseNotes) + "</description>\n";
        // The signature needs no escaping, as the Base64 alphabet has no character special to XML.
        document += "<enclosure url=\"" + escaped(item.archiveURL) + "\" length=\"" + std::to_string(item.length) +
                    "\" type=\"application/x-xz\" cadenzio:signature=\"" + Base64::encode(item.signature) + "\"/>\n";
        document += "</item>\n";
    }
    return document + "</channel>\n</rss>\n";
}

} // namespace cadenzio::testing
