#pragma once
// The view: the picture of the mountain from the viewpoint with the day's track laid over it,
// the lens box (a framed preview at a chosen focal length, dragged by its picture), the ring and
// the yellow box that read a time off the track, and the export of the picture.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <string>
#include <vector>

class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tovenka {

class RingShape;
class WindowServices;
class WindowState;

class ViewPanel : public QObject {
    Q_OBJECT
public:
    // The picture fills `form` above `band`; the export's button sits on the band.
    ViewPanel(QWidget* form, QWidget* band, WindowState& state, WindowServices& services);

    void LoadCloudPicture();
    // Draws the view of the state's viewpoint at the form's size, into the state's view fields.
    void Render();
    // The lens follows the reference focal length; a change refreshes the preview.
    void FollowReferenceLens();
    // The lines written on the picture itself, so that an exported picture carries them.
    void WriteOnPicture(const std::vector<std::string>& lines);
    void Paint(QPainter& painter) const;
    QImage PresentedPicture() const;  // the picture with the day's overlay while shown
    const QImage& picture() const { return picture_; }
    void Forget();  // the pictures go, at closing

    void LayOutPreview();
    void FrameLensPreview();
    void ShowLensBox();
    void ExportPicture();  // 画像ソフト起動

    // The ring of the body's size around a point of the track and the time beside it.
    void SizeRing(int diameterPixels);
    void ShowReadOut(QPoint ring, QPoint label, const QString& text);
    void HideReadOut();
    bool ReadOutShown() const;

Q_SIGNALS:
    void pointerEnteredLensBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PreviewMouseEvent(QEvent* event);

    QWidget* form_;
    WindowState& state_;
    WindowServices& services_;
    QImage picture_;
    QImage cloudPicture_;
    QPushButton* exportButton = nullptr;  // Button13
    QFrame* lensBox = nullptr;            // Panel8
    QLabel* lensPreview = nullptr;        // Image2
    QLabel* lensCaption = nullptr;        // Label14
    QSpinBox* lensLength = nullptr;       // UpDown1, with its edit (Edit27)
    RingShape* ring = nullptr;            // Shape1
    QLineEdit* readOut = nullptr;         // Memo2, the yellow box
    int standardReadOutWidth_ = 0;        // the yellow box's width for the sun's read-out
    QPoint previewPress_;                 // window position of a press on the preview; x 0: no drag
    QPoint previewPanelStart_;            // the lens box's position at that press
};

}  // namespace tovenka
