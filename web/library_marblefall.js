// JavaScript the game links in (--js-library): the page decides how many canvas pixels
// stand for one CSS pixel (Module.mfDrawingRatio in index.html), not the device alone, so a
// phone with three device pixels per CSS pixel draws fewer and lets the browser scale up.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    if (Module['mfDrawingRatio']) return Module['mfDrawingRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
