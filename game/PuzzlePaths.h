#pragma once

#include <array>
#include <string_view>

namespace stillframe::PuzzlePaths {

// Objects of the puzzle screen that the controller reaches by path below the screen's root.
// They are the layout's names, kept as authored so that saved scripts keep working.
inline constexpr std::string_view kNextButton = "Canvas/ButtonNext";
inline constexpr std::string_view kNextPictureButton = "Canvas/NextPicsButton";
inline constexpr std::string_view kPreviousPictureButton = "Canvas/PreviousPicsButton";
inline constexpr std::string_view kBackButton = "Canvas/TopBox/BackToPics";
inline constexpr std::string_view kRevealLetterButton = "Canvas/HintAddOneLetter";
inline constexpr std::string_view kSolveTitleButton = "Canvas/HintSolvePics";
inline constexpr std::string_view kClearFieldsButton = "Canvas/HintClearField";
inline constexpr std::string_view kRevealLetterCost = "Canvas/HintAddOneLetter/Cost";
inline constexpr std::string_view kSolveTitleCost = "Canvas/HintSolvePics/Cost";
inline constexpr std::string_view kPicture = "Canvas/PicsImage/Picture";
inline constexpr std::string_view kSolvedMark = "Canvas/PicsImage/PicsSolved";

// A solved picture hides all three together.
inline constexpr std::array<std::string_view, 3> kHintButtons = {
    kRevealLetterButton, kSolveTitleButton, kClearFieldsButton};

// The popups' copies, by name, and the parts of them that taps and texts reach.
inline constexpr std::string_view kWinPopupCopy = "WinPopup(Clone)";
inline constexpr std::string_view kConfirmPopupCopy = "AreYouSurePopup(Clone)";
inline constexpr std::string_view kRatePopupCopy = "RateUsPopup(Clone)";
inline constexpr std::string_view kWinHeading = "CongradulationsText";
inline constexpr std::string_view kContinueAfterLevelButton = "ContinueLevelWinButton";
inline constexpr std::string_view kContinueAfterGameButton = "ContinueGameWinButton";
inline constexpr std::string_view kConfirmYesButton = "YesButton";
inline constexpr std::string_view kConfirmNoButton = "NoButton";
inline constexpr std::string_view kDeclineRateButton = "NoRateButton";

// The tags the templates give the board's copies.
inline constexpr std::string_view kAnswerFieldTag = "AnswerButton";
inline constexpr std::string_view kLetterTileTag = "LetterButton";

}  // namespace stillframe::PuzzlePaths
