/*
 * Drives UpdateFeed::parse with hand-built XML and checks both the entries it returns and the
 * exact text of its refusals. Small builders assemble a document from the inside out: an enclosure
 * goes into an item, the item into a one-entry feed, and refusal() turns the outcome of parsing
 * into a string to compare. Several messages name a byte offset, which the tests work out from the
 * document they have just built. The messages are compared in English, so a test that switches the
 * language has to switch it back.
 */
#include "app/updates/UpdateFeed.hpp"
#include "app/updates/UpdateError.hpp"
#include "app/updates/UpdateVersion.hpp"
#include "app/updates/support/TestRelease.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/Base64.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cadenzio {
namespace {

using testing::feedDocument;

// Base64 of 64 bytes, the signature length that parsing accepts; 63 bytes are refused further
// down. The byte value itself does not matter, because parse() gets no key to check a signature
// against.
const std::string signature = Base64::encode(std::vector<std::uint8_t>(64, 7));

// The prefix is only a local name for the urn:cadenzio:updates namespace, so the item has to use
// the same one. enclosure() and validItem() write "cadenzio:" themselves and therefore fit only
// the default.
std::string oneItemFeed(const std::string& item, const std::string& prefix = "cadenzio") {
    return "<rss version=\"2.0\" xmlns:" + prefix + "=\"urn:cadenzio:updates\"><channel><item>" + item +
           "</item></channel></rss>";
}

// The arguments go into the attributes unescaped, which lets a test plant a reference such as &#0;
// inside an address.
std::string enclosure(const std::string& url, const std::string& length, const std::string& signatureText) {
    return "<enclosure url=\"" + url + "\" length=\"" + length + "\" cadenzio:signature=\"" + signatureText + "\"/>";
}

// A complete entry for 0.48.0, so that when a test passes something in extra, a refusal can only
// come from that addition.
std::string validItem(const std::string& extra = "") {
    return "<cadenzio:version>0.48.0</cadenzio:version>" + enclosure("https://example.org/a.tar.xz", "100", signature) +
           extra;
}

/// The error text of parsing the document, or "parsed".
std::string refusal(const std::string& document) {
    try {
        UpdateFeed::parse(document);
        // An accepted document yields a word that equals no expected message, so the caller's
        // comparison fails and shows what happened.
        return "parsed";
    } catch (const UpdateError& error) {
        // Checked here for all callers, which then compare only the text. An exception of another
        // type is not caught and fails the test.
        EXPECT_TRUE(error.is(UpdateError::Code::feedInvalid));
        return error.what();
    }
}

TEST(UpdateVersionTest, ComparesNumberByNumberAndRefusesAnythingElse) {
    // Dereferences the result unchecked, so it may be given only texts that parse.
    const auto v = [](const char* text) { return *UpdateVersion::parse(text); };
    EXPECT_LT(v("0.47.0"), v("0.48.0"));
    // Parts compare as whole numbers and not as decimal fractions: 9 is less than 10, although 0.9
    // is more than 0.10.
    EXPECT_LT(v("0.9"), v("0.10"));
    // Missing parts at the end count as zero.
    EXPECT_EQ(v("1.2"), v("1.2.0"));
    EXPECT_GT(v("1.2.0.1"), v("1.2"));
    // Nine digits are the most a part may have; the ten of "1234567890" are refused below.
    EXPECT_GT(v("0.999999999"), v("0.99999999"));
    // Eight parts are the most a version may have, and text() gives them back as written. The list
    // below has one with nine.
    EXPECT_EQ(v("1.0.0.0.0.0.0.1").text(), "1.0.0.0.0.0.0.1");
    for (const char* bad : {"", "1.", ".1", "1..2", "v1.2", "1.2-beta", " 1.2", "1.2 ", "+1", "-1", "1.2.3.4.5.6.7.8.9",
                            "1234567890", "1,2"}) {
        // Refusal is an empty optional and not an exception, so a caller has to test the result
        // before using it.
        EXPECT_FALSE(UpdateVersion::parse(bad)) << bad;
    }
}

TEST(UpdateFeedTest, ReadsEveryEntryWithItsFieldsWhateverPrefixTheFeedDeclares) {
    // The notes hold line breaks, an ampersand and angle brackets, which have to come back
    // unchanged after being written as XML and read again.
    UpdateItem newer{"0.48.0",
                     "0.48 “Lucerna”",
                     "https://example.org/orvo-0.48.0.tar.xz",
                     52428800,
                     std::vector<std::uint8_t>(64, 1),
                     "Fades are smoother.\n\nThe meters & the <clock> are sharper."};
    // Takes the edges of what is allowed: a scheme in capitals, a length of one byte and empty
    // release notes.
    UpdateItem older{"0.46.2", "0.46.2", "HTTPS://example.org/orvo-0.46.2.tar.xz", 1, std::vector<std::uint8_t>(64, 2),
                     ""};
    // Comparing whole vectors also fixes the order: entries come back as the feed lists them.
    EXPECT_EQ(UpdateFeed::parse(feedDocument({newer, older})), (std::vector<UpdateItem>{newer, older}));

    // Another prefix, blanks around the values, notes in CDATA and no display version.
    const auto items = UpdateFeed::parse(
        oneItemFeed("<u:version> 0.48.0\n</u:version><description><![CDATA[<b>bold</b> stays text]]></description>"
                    "<enclosure url=\" https://example.org/a.tar.xz \" length=\" 100 \" u:signature=\"" +
                        signature + "\"/>",
                    "u"));
    // Stops the test here on a wrong count, since items[0] of an empty vector would be undefined.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].version, "0.48.0");
    // Without a display version the entry shows its plain version number.
    EXPECT_EQ(items[0].displayVersion, "0.48.0");
    EXPECT_EQ(items[0].archiveURL, "https://example.org/a.tar.xz");
    EXPECT_EQ(items[0].length, 100u);
    // Tags inside CDATA are ordinary characters, so the notes keep them literally.
    EXPECT_EQ(items[0].releaseNotes, "<b>bold</b> stays text");

    // A channel without entries is a valid feed that offers nothing, unlike an rss element without
    // a channel, which is refused below.
    EXPECT_TRUE(UpdateFeed::parse("<rss xmlns:c=\"urn:cadenzio:updates\"><channel/></rss>").empty());
}

TEST(UpdateFeedTest, RefusesDamagedAndHostileFeedsNamingWhatIsWrong) {
    // One byte over the limit, the smallest excess that has to be refused.
    const std::string notes(UpdateFeed::maxReleaseNotesBytes + 1, 'x');
    // Each document breaks one rule, next to its exact message. In "this is not < XML" the "<" is
    // byte 12, and the error names byte 13, the blank that cannot start a tag name. The length
    // 18446744073709551616 is 2 to the 64th, one more than 64 bits hold, and counts as invalid;
    // 1073741825 is one byte over 1024 MiB and gets the size message instead. An entry without a
    // readable version is called "an entry", since there is no number to name it by.
    const struct {
        std::string document;
        std::string message;
    } cases[] = {
        {"this is not < XML", "The update feed is not XML (error at byte 13)."},
        {"", "The update feed is not XML (error at byte 0)."},
        {"<feed xmlns:cadenzio=\"urn:cadenzio:updates\"><channel/></feed>",
         "The update feed is not an RSS feed of versions."},
        {"<rss><channel><item/></channel></rss>", "The update feed is not an RSS feed of versions."},
        {"<rss xmlns:cadenzio=\"urn:other\"><channel/></rss>", "The update feed is not an RSS feed of versions."},
        {"<rss xmlns:cadenzio=\"urn:cadenzio:updates\"/>", "The update feed is not an RSS feed of versions."},
        {oneItemFeed(enclosure("https://example.org/a", "1", signature)),
         "An entry of the update feed has no valid version number."},
        {oneItemFeed("<cadenzio:version>0.48-beta</cadenzio:version>"),
         "An entry of the update feed has no valid version number."},
        {oneItemFeed("<version>0.48.0</version>" + enclosure("https://example.org/a", "1", signature)),
         "An entry of the update feed has no valid version number."},
        {oneItemFeed(validItem("<cadenzio:displayVersion>" + std::string(65, '9') + "</cadenzio:displayVersion>")),
         "Version 0.48.0 in the update feed has no valid display version."},
        {oneItemFeed(validItem("<cadenzio:displayVersion>0.48&#10;beta</cadenzio:displayVersion>")),
         "Version 0.48.0 in the update feed has no valid display version."},
        // Invisible characters that would change how the version reads: U+0085, U+202E.
        {oneItemFeed(validItem("<cadenzio:displayVersion>0.48\xC2\x85</cadenzio:displayVersion>")),
         "Version 0.48.0 in the update feed has no valid display version."},
        {oneItemFeed(validItem("<cadenzio:displayVersion>\xE2\x80\xAE"
                               "84.0</cadenzio:displayVersion>")),
         "Version 0.48.0 in the update feed has no valid display version."},
        {oneItemFeed(validItem("<cadenzio:displayVersion>0.48&#x2067;</cadenzio:displayVersion>")),
         "Version 0.48.0 in the update feed has no valid display version."},
        {oneItemFeed(validItem("<cadenzio:displayVersion>0.48\xFF</cadenzio:displayVersion>")),
         "Version 0.48.0 in the update feed has no valid display version."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>"),
         "Version 0.48.0 in the update feed has no HTTPS download address."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("http://example.org/a.tar.xz", "100", signature)),
         "Version 0.48.0 in the update feed has no HTTPS download address."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/" + std::string(UpdateFeed::maxURLLength, 'a'), "100", signature)),
         "Version 0.48.0 in the update feed has no HTTPS download address."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" + enclosure("https://example.org/a", "", signature)),
         "Version 0.48.0 in the update feed has no valid length."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/a", "-100", signature)),
         "Version 0.48.0 in the update feed has no valid length."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/a", "0", signature)),
         "Version 0.48.0 in the update feed has no valid length."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/a", "18446744073709551616", signature)),
         "Version 0.48.0 in the update feed has no valid length."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/a", "1073741825", signature)),
         "Version 0.48.0 in the update feed is larger than 1024 MiB."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" + enclosure("https://example.org/a", "100", "")),
         "Version 0.48.0 in the update feed carries no valid signature."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/a", "100", Base64::encode(std::vector<std::uint8_t>(63, 7)))),
         "Version 0.48.0 in the update feed carries no valid signature."},
        {oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" +
                     enclosure("https://example.org/a", "100", "not base64!")),
         "Version 0.48.0 in the update feed carries no valid signature."},
        {oneItemFeed(validItem("<description>" + notes + "</description>")),
         "The release notes of version 0.48.0 are longer than 64 KiB."},
        {oneItemFeed(validItem("<description>" + std::string(UpdateFeed::maxFeedBytes, ' ') + "</description>")),
         "The update feed is larger than 4 MiB."},
    };
    // Some documents run to megabytes, so a failure prints only their first 200 bytes.
    for (const auto& [document, message] : cases) EXPECT_EQ(refusal(document), message) << document.substr(0, 200);

    // Every download address names a host.
    for (const char* url : {"https://@", "https://@/a.tar.xz", "https://user@:443/a", "https:///a", "https://:8443/a",
                            "https://[]/a", "https://?x", "https://#x", "https://exa\xC2\x85mple.org/a"}) {
        // A user name, a port or empty brackets do not stand in for a host. The last address does
        // have one, but with the control character U+0085 in it. All get the same message as an
        // address without HTTPS.
        EXPECT_EQ(
            refusal(oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" + enclosure(url, "100", signature))),
            "Version 0.48.0 in the update feed has no HTTPS download address.")
            << url;
    }
    // A NUL byte, or a reference to a character XML does not allow, would cut the
    // text short, however many digits the reference has: its byte is named.
    const struct {
        // Inserted between "Fades" and " are smoother." in the notes. Texts with a NUL byte are
        // built with an explicit length, because a string made from a plain literal would end at
        // that byte.
        std::string text;
        // Offset within text of the byte the error has to name. In "<!-- \0 -->" the NUL follows
        // four characters of opening and a blank, so it is 5; in the entry with x a="<!--" the tag
        // takes bytes 0 to 12 and the reference starts at 13.
        std::size_t forbiddenAt;
    } forbidden[] = {
        {"&#0;", 0},
        {"&#x0;", 0},
        {"&#1;", 0},
        {"&#xFFFE;", 0},
        {"&#99999999;", 0},
        {"&#000000000;", 0},
        {"&#x000000000;", 0},
        {"&#4294967296;", 0},
        {"&#x100000000;", 0},
        {"&#x110000;", 0},
        {"&#1114112;", 0},
        {"&#0000000000000000000001;", 0},
        {std::string(1, '\0'), 0},
        {std::string("<!-- \0 -->", 10), 5},
        {std::string("<![CDATA[\0]]>", 13), 9},
        // What opens a comment or CDATA section inside an attribute value opens none.
        {"<x a=\"<!--\"/>&#0;<y b=\"-->\"/>", 13},
        {"<x a='<![CDATA['/>&#0;<y b=']]>'/>", 18},
    };
    // The large numbers test the arithmetic: 4294967296 is 2 to the 32nd and would wrap to 0 in 32
    // bits, and 1114112 (hexadecimal 110000) is one past the last Unicode character.
    for (const auto& [text, forbiddenAt] : forbidden) {
        const std::string document =
            oneItemFeed(validItem("<description>Fades" + text + " are smoother.</description>"));
        // find() gives the start of the inserted text in the whole document, and forbiddenAt leads
        // from there to the offending byte.
        EXPECT_EQ(refusal(document), "The update feed is not XML (error at byte " +
                                         std::to_string(document.find(text) + forbiddenAt) + ").")
            << text;
    }
    // The same inside an attribute: a reader that stopped at the NUL would see a harmless address
    // ending in a.tar.xz.
    const std::string address = "https://example.org/a.tar.xz&#000000000;evil";
    const std::string document =
        oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" + enclosure(address, "100", signature));
    EXPECT_EQ(refusal(document),
              "The update feed is not XML (error at byte " + std::to_string(document.find("&#000000000;")) + ").");
}

TEST(UpdateFeedTest, MarkupThatTheParserSkipsHidesNoForbiddenCharacterAndRefusesNoFeed) {
    // Quotes, ">" and "<!--" inside a processing instruction, the XML declaration
    // or the DOCTYPE start nothing: what follows is read as the parser reads it.
    const std::string falseComment = "<title x='><!--'/>";
    // The "-->" at the end is bait. A check that wrongly took the "<!--" in the title's attribute
    // for a comment would skip up to here and miss the &#0; in between.
    const std::string hiddenNotes = "<description>Shown part&#0; hidden part --></description>";
    // The same trap around the download address, with the closing "-->" in a description after it.
    const std::string hiddenAddress = "<cadenzio:version>0.48.0</cadenzio:version>" + falseComment +
                                      enclosure("https://example.org/a.tar.xz&#0;.exe", "100", signature) +
                                      "<description>--></description>";
    // A quote in the prolog, if counted, would pair with the one after x= and leave the "<!--"
    // seemingly outside the attribute. In "<?p ><!--?>" the trap is the ">", which does not end a
    // processing instruction; only "?>" does.
    const struct {
        std::string prolog;
        std::string item;
        std::string forbidden;
    } hostile[] = {
        {"", validItem(falseComment + hiddenNotes), "&#0;"},
        {"<?p '?>", validItem(falseComment + hiddenNotes), "&#0;"},
        {"<!DOCTYPE rss [<!-- ' -->]>", validItem(falseComment + hiddenNotes), "&#0;"},
        {"<?p ><!--?>", validItem(hiddenNotes), "&#0;"},
        {"<?xml version=\"1.0\"><!--?>", validItem("<description>Shown&#x8; hidden --></description>"), "&#x8;"},
        {"<?p '?>", hiddenAddress, "&#0;"},
    };
    for (const auto& [prolog, item, forbidden] : hostile) {
        const std::string document = prolog + oneItemFeed(item);
        // The forbidden reference occurs once in each document, so the first match is the byte to
        // name.
        EXPECT_EQ(refusal(document),
                  "The update feed is not XML (error at byte " + std::to_string(document.find(forbidden)) + ").")
            << document;
    }

    // Such markup in ordinary feeds, with "<!--", quotes and "&#0;" where the parser decodes nothing.
    for (const std::string prolog :
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<?xml-stylesheet href=\"feed.css\"?><!-- \"&#0; -->",
          "<!DOCTYPE rss [<!ENTITY e \"'\"><!-- ' -->]>", "<?p ><!--?>"}) {
        // The opposite case: "&#0;" inside CDATA or a comment is never decoded and must not refuse
        // the feed, while &#34; in the title is an allowed reference.
        const auto items = UpdateFeed::parse(
            prolog + oneItemFeed(validItem("<title x='<!--'>'&#34;<![CDATA[&#0;]]><!-- &#0; --></title>"
                                           "<description>Fades &amp; meters&#33;</description>")));
        ASSERT_EQ(items.size(), 1u) << prolog;
        // Shows that the real references after all that markup are still decoded: &amp; becomes
        // "&" and &#33; becomes "!".
        EXPECT_EQ(items[0].releaseNotes, "Fades & meters!") << prolog;
    }
}

TEST(UpdateFeedTest, ReleaseNotesAreShownWithoutInvisibleCharacters) {
    // Notes are cleaned where a display version would be refused: U+202E, U+0085, the escape
    // character, U+2066 and U+200F vanish, tabs and line feeds stay, and a carriage return with
    // line feed ends as a line feed. With leading zeros the value decides and not the number of
    // digits, so &#0000000000000032; is a blank.
    const struct {
        std::string description;
        std::string notes;
    } cases[] = {
        {"Fades\xE2\x80\xAE are&#x85; smoother.\x1B\r\n\tThe &#x2066;meters&#x200F;.",
         "Fades are smoother.\n\tThe meters."},
        {"<![CDATA[a &#0; stays text]]>", "a &#0; stays text"},
        {"<!-- &#0; -->Comments hold no references.", "Comments hold no references."},
        {"Leading zeros&#0000000000000032;are&#x00000000000000000A;read.", "Leading zeros are\nread."},
    };
    for (const auto& [description, notes] : cases) {
        const auto items = UpdateFeed::parse(oneItemFeed(validItem("<description>" + description + "</description>")));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].releaseNotes, notes);
    }

    // The counterpart of the refused addresses: a user name, a port, an IPv6 host in brackets and
    // a missing path are all allowed once there is a host.
    for (const char* url : {"https://example.org/a", "https://user@example.org:8443/a?b#c", "https://[::1]:8443/a",
                            "https://example.org"}) {
        const auto offered = UpdateFeed::parse(
            oneItemFeed("<cadenzio:version>0.48.0</cadenzio:version>" + enclosure(url, "1", signature)));
        ASSERT_EQ(offered.size(), 1u);
        // The address comes back exactly as written, with nothing normalized.
        EXPECT_EQ(offered[0].archiveURL, url);
    }
}

TEST(UpdateFeedTest, AFeedOfTheLargestSizeIsCheckedInOnePass) {
    // Sections and would-be references all the way: read again from each to the
    // end of the feed, these take minutes; in one pass, a moment.
    for (const std::string_view piece : {"<!---->", "<![CDATA[]]>", "&#1"}) {
        // The filling goes into the channel's title, outside any entry, so the limit on release
        // notes does not apply to it.
        std::string document = "<rss version=\"2.0\" xmlns:cadenzio=\"urn:cadenzio:updates\"><channel><title>";
        while (document.size() + 1000 < UpdateFeed::maxFeedBytes) document += piece;
        // The filling stops about 1000 bytes short of the limit, which leaves room for this ending
        // and a valid entry.
        document += "</title><item>" + validItem() + "</item></channel></rss>";
        // No time is measured; a check that starts over at each piece shows itself by a test that
        // hardly ends.
        EXPECT_EQ(UpdateFeed::parse(document).size(), 1u) << piece;
    }
}

TEST(UpdateFeedTest, OneDamagedEntryRefusesTheWholeFeedAndTheMessagesFollowTheLanguage) {
    // The first entry is valid and the second has no enclosure. The feed must be refused as a
    // whole instead of yielding the good entry.
    const std::string document = "<rss xmlns:cadenzio=\"urn:cadenzio:updates\"><channel><item>" + validItem() +
                                 "</item><item><cadenzio:version>0.49.0</cadenzio:version></item></channel></rss>";
    EXPECT_EQ(refusal(document), "Version 0.49.0 in the update feed has no HTTPS download address.");
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(refusal(document), "Verze 0.49.0 v seznamu aktualizací nemá adresu ke stažení přes HTTPS.");
    // The language stays set for the tests that follow, which expect English. The checks above are
    // EXPECT and not ASSERT, so this is reached even when one fails.
    Loc::setLanguageForTesting(AppLanguage::english);
}

} // namespace
} // namespace cadenzio
