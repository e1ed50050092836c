// TForm1: the sun's track over the view, the alignment display and reading times off the track.
#include "app/tform1.h"

namespace tovenka {

void TForm1::DrawSunTrackOnView() {}

}  // namespace tovenka
