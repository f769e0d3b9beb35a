// JavaScript the game links in, beside emscripten's own.
mergeInto(LibraryManager.library, {
  // The drawing resolution: at most two device pixels to a CSS pixel. Past that the eye cannot
  // tell on a phone, and the cost of filling the screen grows with its square (1170×2532 at
  // ratio 3 against 780×1688 at 2). SDL asks this for the canvas's backing store.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['maxPixelRatio'] || 2);
  },
});
