// The host's class of native methods: the three functions the game library exports. Loading the
// class loads the library named by the system property "orbvolley.native".
package com.quillon.orbvolley.free;

public class Contstdata {
    static {
        System.load(System.getProperty("orbvolley.native"));
    }

    public static native void addCoins(int coins);

    public static native void releaseGame();

    public static native void saveRateData(boolean rated);
}
