// The plain single-line field in a group strip's header that renames the group.
// It keeps the edited text while the strip lives, takes a new name from the host
// in its place, is never empty, and reports the trimmed name on Return. A name
// too wide for the field is drawn smaller, down to 0.65 of the font; beyond that,
// while it is not being edited, it ends in "…" and the whole name is its tooltip.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/mixer/GroupStripNameDraft.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QLineEdit>

#include <functional>
#include <string>

namespace cadenzio {

class GroupStripNameField : public QLineEdit {
    Q_OBJECT
public:
    GroupStripNameField(const std::string& name, std::function<void(const std::string&)> onCommit,
                        QWidget* parent = nullptr);

    /// The host passes the group's name.
    void setName(const std::string& name);
    void setOnCommit(std::function<void(const std::string&)> onCommit) { onCommit_ = std::move(onCommit); }
    /// The font before it shrinks to fit.
    void setBaseFont(const DrawFont& font);
    void setTokens(const DesignTokens& tokens);
    const GroupStripNameDraft& draft() const { return draft_; }
    /// The text drawn while the field is not being edited: the name, cut with "…" when it does not fit.
    QString shownText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showDraft();
    void fitFont();
    /// The room for the text between the field's own margins.
    QRectF textBox() const;
    bool elides() const;

    GroupStripNameDraft draft_;
    std::function<void(const std::string&)> onCommit_;
    DrawFont baseFont_;
};

} // namespace cadenzio
