// The band between the main window's top bar and its lane list: the transport
// header, the output-trim fader and the output meters in one row on the
// transport bar's colour, 112 pt high, with 6 pt above and below outside the
// band. It shows the inputs it is given; the header's clicks go to the inputs'
// actions and the fader's trims to the action it was made with.
#pragma once

#include "app/window/OrvoTransportAreaInputs.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>

namespace cadenzio {

class OrvoOutputMeters;
class OrvoTrimFader;
class ZeloTransportHeaderView;

class OrvoTransportArea final : public QWidget {
    Q_OBJECT
public:
    explicit OrvoTransportArea(std::function<void(double decibels)> onTrimChange, QWidget* parent = nullptr);

    void setInputs(OrvoTransportAreaInputs inputs);
    void setTokens(const DesignTokens& tokens);

    ZeloTransportHeaderView* header() const { return header_; }
    OrvoTrimFader* trimFader() const { return trim_; }
    OrvoOutputMeters* meters() const { return meters_; }
    /// The coloured band within the area.
    QRect band() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesignTokens tokens_;
    ZeloTransportHeaderView* header_;
    OrvoTrimFader* trim_;
    OrvoOutputMeters* meters_;
};

} // namespace cadenzio
