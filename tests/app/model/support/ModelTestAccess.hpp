// What tests set in the model that another part of it drives: songs being added.
#pragma once

#include "app/model/OrvoModel.hpp"

namespace cadenzio {

class OrvoModelTestAccess {
public:
    static void setImportProgress(OrvoModel& model, std::optional<OrvoModel::ImportProgress> progress) {
        model.importProgress_ = progress;
    }
};

} // namespace cadenzio
