// A file name split into its base and its extension, the way file managers show
// names: the extension is what follows the last ".", when that "." is neither the
// first character (hidden names such as ".profile" have none) nor the last.
#pragma once

#include <string>
#include <string_view>

namespace cadenzio {

struct FileNameParts {
    std::string_view base;
    /// Without the "."; empty when the name has none.
    std::string_view extension;

    static FileNameParts split(std::string_view fileName);

    /// The extension with ASCII letters in lower case.
    std::string lowercasedExtension() const;

    bool operator==(const FileNameParts&) const = default;
};

} // namespace cadenzio
