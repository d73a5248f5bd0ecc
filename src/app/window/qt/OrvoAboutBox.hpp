// The "About Cadenzio Orvo" window: the application's icon where the system has
// one, its name, and its version with the build number, on the theme's surface,
// with OK (also Return and Escape) to close it.
#pragma once

#include "core/product/AppVersion.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QDialog>

class QLabel;
class QPushButton;

namespace cadenzio {

class OrvoAboutBox final : public QDialog {
    Q_OBJECT
public:
    static constexpr int boxWidth = 300;
    static constexpr int iconSize = 64;

    OrvoAboutBox(const DesignTokens& tokens, const BundleInfo& bundle = BundleInfo::main(), QWidget* parent = nullptr);

    QLabel* nameLabel() const { return name_; }
    QLabel* versionLabel() const { return version_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesignTokens tokens_;
    QLabel* name_;
    QLabel* version_;
    QPushButton* ok_;
};

} // namespace cadenzio
