// What the browser build of the game calls in the page (src/platform/web.cpp).
mergeInto(LibraryManager.library, {
  // A file of the player's was replaced: its new bytes go to IndexedDB whole, in a transaction
  // of their own, and the game goes on once they are stored. Only this file is written, so two
  // tabs never undo each other's other files, and the later save of one file wins whole.
  glump_store_file__deps: ['$IDBFS', '$FS'],
  glump_store_file: function (pathPointer) {
    var path = FS.lookupPath(UTF8ToString(pathPointer), { follow: true }).path;
    var folder = Module['saveDir'];
    if (!folder || path.indexOf(folder + '/') !== 0) return;
    Asyncify.handleSleep(function (wakeUp) {
      function warn(err) {
        console.warn('glump4: ' + path + ' could not be kept in the browser:', err);
        wakeUp();
      }
      IDBFS.getDB(folder, function (err, db) {
        if (err) return warn(err);
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) return warn(err);
          var transaction;
          try {
            transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          } catch (e) {
            return warn(e);
          }
          transaction.oncomplete = function () { wakeUp(); };
          transaction.onabort = function () { warn(transaction.error); };
          IDBFS.storeRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, entry,
            function () {});
        });
      });
    });
  },

  // A frame was paced: the page counts it for the speed figures. SDL2's audio calls the two
  // helpers it depends on from its inline JavaScript, which no link sees: they come along here.
  glump_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  glump_frame: function () {
    if (Module['onFrame']) Module['onFrame']();
  },
});
