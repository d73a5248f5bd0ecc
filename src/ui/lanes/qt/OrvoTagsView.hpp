// The panel that lists the tags read from a song's file: the heading "Tags", the
// song's title on one line and a two-column table of labels (right-aligned) and
// values (selectable, wrapping within the 400 pt panel). The table scrolls once it
// would grow past its maximum height or the height on offer. What it shows comes
// from OrvoTagsTable; the panel has no actions.
#pragma once

#include "core/model/SongTag.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QScrollArea;

namespace cadenzio {

class OrvoTagsView final : public QWidget {
    Q_OBJECT

public:
    explicit OrvoTagsView(QWidget* parent = nullptr);

    void setContent(const std::string& title, const std::vector<SongTag>& tags);
    void setTokens(const DesignTokens& tokens);

private:
    void applyTokens();
    void fitTable();

    DesignTokens tokens_;
    QLabel* heading_ = nullptr;
    QLabel* title_ = nullptr;
    QScrollArea* table_ = nullptr;
    QWidget* grid_ = nullptr;
    std::vector<QLabel*> labels_;
    std::vector<QLabel*> values_;
};

} // namespace cadenzio
