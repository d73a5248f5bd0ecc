/*
 * Ties the lookup to Loc, keeping HelpText.hpp free of Localization.hpp.
 */
#include "core/help/HelpText.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

const std::string& HelpText::resolved() const { return text(Loc::language()); }

} // namespace cadenzio
