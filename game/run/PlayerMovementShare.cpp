// The player controller's share: the feed dialog's link and the first share's bonus.

#include "game/run/PlayerMovement.h"

#include <string>

#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"

namespace game {

std::string PlayerMovement::shareLink() const {
    // No encoding of any kind: the dialog takes the pieces as they are.
    std::string link = TB_SHARE_DIALOG_URL;
    link += "app_id=";
    link += TB_SHARE_APP_ID;
    link += "&link=";
    link += TB_SHARE_STORE_LINK;
    link += "&display=popup&caption=Tumbleberry Rush";
    link += "&caption=Best score in " + gameObject().scene().name();
    link += "&name=Tumbleberry Rush";
    link += "&description=I want to share my score : " + std::to_string(GameState::of(*this).score.Points) +
            " Points." + "Overcome me!!!";
    link += "&picture=";
    link += TB_SHARE_PICTURE_URL;
    link += "&redirect_uri=";
    link += TB_SHARE_REDIRECT_URL;
    return link;
}

void PlayerMovement::shareScore() {
    platform().openURL(shareLink());
    if (!GameState::of(*this).score.isAddFBBonusScore) {
        GameState::of(*this).score.isAddFBBonusScore = true;
        GameState::of(*this).score.addToPoints(9999);
        saveScore(GameState::of(*this).score, platform());
    }
}

}  // namespace game
