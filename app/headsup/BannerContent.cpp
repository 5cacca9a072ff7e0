/*
 * Derives two per-kind rules from a banner's content: whether its window asks to be left out of
 * screen capture, and how many seconds it stays before closing by itself.
 */
#include "app/headsup/BannerContent.h"

namespace pondrel {

bool BannerContent::wantsCaptureExclusion() const {
  switch (kind_) {
  case Kind::heldMeeting:
  case Kind::note:
  case Kind::heldWaiting:
  case Kind::heldTimer:
    return true;
  case Kind::dailyPreview:
    return preview()->titlesHidden;
  case Kind::headsUp:
  case Kind::meetingNow:
    return false;
  }
  return true;
}

int BannerContent::autoCloseSeconds() const {
  switch (kind_) {
  case Kind::headsUp:
    return 10;
  case Kind::note:
    return 6;
  case Kind::meetingNow:
  case Kind::heldMeeting:
  case Kind::dailyPreview:
  case Kind::heldWaiting:
  case Kind::heldTimer:
    return 45;
  }
  return 45;
}

}  // namespace pondrel
