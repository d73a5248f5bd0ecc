// The update feed: an RSS 2.0 document whose items are releases, with the
// layer's own elements in the namespace "urn:cadenzio:updates", declared on the
// root element:
//
//   <rss version="2.0" xmlns:cadenzio="urn:cadenzio:updates">
//     <channel>
//       <item>
//         <title>Cadenzio Orvo 0.48</title>
//         <cadenzio:version>0.48.0</cadenzio:version>
//         <cadenzio:displayVersion>0.48</cadenzio:displayVersion>
//         <description>What changed, as plain text.</description>
//         <enclosure url="https://…/cadenzio-orvo-0.48.0.tar.xz" length="52428800"
//                    type="application/x-xz" cadenzio:signature="<Base64 of 64 bytes>"/>
//       </item>
//     </channel>
//   </rss>
//
// The feed comes from the network: its size, the size of every text in it and
// the archive lengths it announces are bounded, and a damaged entry refuses the
// whole feed (so that what is offered never depends on which entries happened
// to be readable).
#pragma once

#include "app/updates/UpdateItem.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace cadenzio {

struct UpdateFeed {
    static constexpr std::string_view namespaceURI = "urn:cadenzio:updates";
    static constexpr std::uint64_t maxFeedBytes = std::uint64_t{4} << 20;
    static constexpr std::uint64_t maxArchiveBytes = std::uint64_t{1} << 30;
    static constexpr std::size_t maxReleaseNotesBytes = std::size_t{64} << 10;
    static constexpr std::size_t maxDisplayVersionLength = 64;
    static constexpr std::size_t maxURLLength = 2048;

    /// The feed's releases in document order. Throws UpdateError (`feedInvalid`)
    /// naming what is wrong.
    static std::vector<UpdateItem> parse(std::string_view document);
};

} // namespace cadenzio
