// Installs a downloaded release archive the way the updater does, in a process of
// its own, so that a test can kill an install half-way:
//   cadenzio_update_install_tool <installed tree> <executable name> <installed version>
//                                <archive> <version> <signature (Base64)> <public key (Base64)>
// Exits with 0 once the new version is current, 1 (and the reason) when the install failed.
#include "app/updates/UpdateError.hpp"
#include "app/updates/UpdateFeed.hpp"
#include "app/updates/UpdateInstallation.hpp"
#include "app/updates/UpdatePublicKey.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/text/Base64.hpp"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace cadenzio;
    if (argc != 8) {
        std::fputs("usage: cadenzio_update_install_tool tree executable installed archive version signature key\n",
                   stderr);
        return 2;
    }
    try {
        const auto archive = readWholeFile(argv[4], UpdateFeed::maxArchiveBytes);
        const auto key = UpdatePublicKey::parse(argv[7]);
        const auto signature = Base64::decode(argv[6]);
        if (!archive || !key || !signature) return 2;
        UpdateItem item;
        item.version = argv[5];
        item.displayVersion = argv[5];
        item.length = archive->size();
        item.signature = *signature;
        UpdateInstallation installation(UpdateInstallLocation::ofTree(argv[1], argv[2]), item, argv[3]);
        writeFileAtomically(installation.archivePath(), *archive);
        installation.verify(*key);
        installation.install();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
