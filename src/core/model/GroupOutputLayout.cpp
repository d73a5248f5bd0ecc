/*
 * One table pairs each layout with its text, and the JSON coding and rawValue both go through it,
 * so the word written to a document is the same one callers get from rawValue.
 */
#include "core/model/GroupOutputLayout.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

constexpr std::pair<GroupOutputLayout, std::string_view> kRawValues[] = {
    {GroupOutputLayout::mono, "mono"},
    {GroupOutputLayout::stereo, "stereo"},
};
constexpr JsonRawEnum<GroupOutputLayout> kRaw{kRawValues, "GroupOutputLayout"};

} // namespace

std::string_view GroupOutputLayout::rawValue() const { return kRaw.text(*this); }

JsonValue JsonCodec<GroupOutputLayout>::encode(GroupOutputLayout layout) { return kRaw.encode(layout); }

GroupOutputLayout JsonCodec<GroupOutputLayout>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
