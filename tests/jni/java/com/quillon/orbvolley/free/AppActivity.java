// A stand-in for the host activity: it notes every call the game makes, answers the questions,
// and calls back into the game the way a phone's host would (coins for a video, the rating flag
// after the rating dialog, the end of the game on exit).
package com.quillon.orbvolley.free;

import java.util.ArrayList;
import java.util.List;

public class AppActivity {
    private static final AppActivity instance = new AppActivity();
    private static final List<String> calls = new ArrayList<>();

    public static boolean adPlayable = true;
    public static int videoCoins = 40;
    public static int language = 0x102;

    public static AppActivity getInstance() {
        return instance;
    }

    // The calls since the last time, comma-separated, and forgets them.
    public static String takeCalls() {
        String all = String.join(",", calls);
        calls.clear();
        return all;
    }

    public void exitGame() {
        calls.add("exitGame");
        Contstdata.releaseGame();
    }

    public void showAD() {
        calls.add("showAD");
    }

    public boolean isAdPlayable() {
        calls.add("isAdPlayable");
        return adPlayable;
    }

    public void watchVideo() {
        calls.add("watchVideo");
        Contstdata.addCoins(videoCoins);
    }

    public void showRateDialog() {
        calls.add("showRateDialog");
        Contstdata.saveRateData(true);
    }

    public void winStatistics(int level) {
        calls.add("winStatistics " + level);
    }

    public void overStatistics(int level) {
        calls.add("overStatistics " + level);
    }

    public void SignSuccee() {
        calls.add("SignSuccee");
    }

    public void potScore(int score) {
        if (score < 0) throw new IllegalArgumentException("no negative scores");
        calls.add("potScore " + score);
    }

    public int GetLanguage() {
        calls.add("GetLanguage");
        return language;
    }
}
