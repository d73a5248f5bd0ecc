// The "Patch output" panel: the playback sound card picker, the output patch
// grid of every group (renaming on), a button that lays all groups out on
// consecutive outputs and one that disconnects them all. Holds no state of its
// own: it shows the values it is given and reports every action through its
// closures.
#pragma once

#include "ui/patch/PatchSheetActions.hpp"
#include "ui/patch/qt/PatchMatrixView.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace cadenzio {

class PatchOutputsView : public QWidget {
    Q_OBJECT
public:
    struct Values {
        std::vector<TrackGroup> groups;
        int patchChannelCount = 2;
        std::vector<PatchOutputDevice> outputDevices;
        /// No value: no card, editing offline.
        std::optional<std::string> selectedDeviceUID;
        std::vector<std::string> channelNames;
        std::vector<double> outputLevels;
    };
    struct Actions {
        std::function<void(const std::optional<std::string>& uid)> onSelectDevice;
        PatchMatrixView::RenameGroup onRenameGroup;
        PatchMatrixView::SetOutputs onSetOutputs;
        /// Present: the panel shows a Close button, also reached with Escape.
        std::function<void()> onClose;
    };

    explicit PatchOutputsView(Actions actions, QWidget* parent = nullptr);

    void setValues(Values values);
    void setTokens(const DesignTokens& tokens);

    /// "Arrange outputs" and "Clear all".
    void patchInOrder();
    void clearAll();

    PatchMatrixView* matrix() const { return matrix_; }
    QComboBox* devicePicker() const { return picker_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* arrangeButton() const { return arrangeButton_; }
    QPushButton* clearButton() const { return clearButton_; }
    /// The line shown while no card is selected.
    QLabel* offlineWarning() const { return warning_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelection();
    void colourTexts();

    Actions actions_;
    Values values_;
    DesignTokens tokens_;
    std::vector<PatchDeviceChoice> choices_;
    QLabel* title_;
    QLabel* hint_;
    QLabel* deviceLabel_;
    QComboBox* picker_;
    QPushButton* closeButton_ = nullptr;
    QPushButton* arrangeButton_;
    QPushButton* clearButton_;
    QLabel* warning_;
    PatchMatrixView* matrix_;
    QLabel* legend_;
};

} // namespace cadenzio
