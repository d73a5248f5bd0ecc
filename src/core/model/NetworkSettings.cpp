/*
 * Carries the show-sync settings to and from JSON and hashes them, with one table giving the texts
 * of the roles for parsing, writing and coding.
 */
#include "core/model/NetworkSettings.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

using Role = NetworkSettings::Role;

// The text of fohController is "foh", not its name in code. Documents hold these texts, so an
// enumerator can be renamed freely, but a changed text would no longer match saved documents.
constexpr std::pair<Role, std::string_view> kRoleTexts[] = {
    {Role::master, "master"},
    {Role::fohController, "foh"},
    {Role::companion, "companion"},
};
constexpr JsonRawEnum<Role> kRoles{kRoleTexts, "Role"};

} // namespace

std::optional<Role> NetworkSettings::roleFromRawValue(std::string_view raw) { return kRoles.parse(raw); }

std::string_view rawValue(Role role) { return kRoles.text(role); }

JsonValue JsonCodec<Role>::encode(Role role) { return kRoles.encode(role); }

Role JsonCodec<Role>::decode(const JsonReader& reader) { return kRoles.decode(reader); }

JsonValue JsonCodec<NetworkSettings>::encode(const NetworkSettings& settings) {
    return JsonObjectWriter()
        .put("role", settings.role)
        .put("masterHost", settings.masterHost)
        .put("masterPort", settings.masterPort)
        .put("pairingPIN", settings.pairingPIN)
        .take();
}

NetworkSettings JsonCodec<NetworkSettings>::decode(const JsonReader& reader) {
    NetworkSettings settings;
    settings.role = reader.required<Role>("role");
    settings.masterHost = reader.optional<std::string>("masterHost");
    // Read as required, unlike the host and the PIN, which may be absent.
    settings.masterPort = reader.required<std::int64_t>("masterPort");
    settings.pairingPIN = reader.optional<std::string>("pairingPIN");
    return settings;
}

} // namespace cadenzio

// Takes in the same four fields as the defaulted equality, so equal settings hash alike. A new
// field joins the equality by itself but has to be added here by hand.
std::size_t std::hash<cadenzio::NetworkSettings>::operator()(const cadenzio::NetworkSettings& settings) const noexcept {
    return cadenzio::hashValues(settings.role, settings.masterHost, settings.masterPort, settings.pairingPIN);
}
