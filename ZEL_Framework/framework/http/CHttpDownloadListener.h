// What a caller of the download manager implements to hear about one
// download. Calls come on the manager's thread; task-level calls pass a null
// transfer.
#pragma once

namespace zelframe {

class CHttpDownloadTransfer;
class CHttpDownloadTask;

enum eDownloadError {
  eDownloadErrorResolve = 0,        // host name not resolved in time
  eDownloadErrorConnect = 1,        // connection not established in time
  eDownloadErrorSend = 2,           // request could not be queued
  eDownloadErrorRecv = 3,           // silence, socket error, or closed too often
  eDownloadErrorLost = 4,           // connection lost without the server closing it
  eDownloadErrorContentLength = 5,  // no usable "Content-Length"
  eDownloadErrorWrite = 6,          // temporary file not written, or not moved in place
  eDownloadErrorChecksum = 8,       // CRC-32 of the finished file differs
  eDownloadErrorRedirect = 9,       // redirect without "Location", or too many
  eDownloadErrorStatus = 10,        // a reply that is not the content asked for
  eDownloadErrorTooLarge = 11,      // the content goes past the task's cap
};

class CHttpDownloadListener {
 public:
  virtual ~CHttpDownloadListener() {}
  virtual void onStarted(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) = 0;
  virtual void onRecving(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) = 0;
  virtual void onFinished(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) = 0;
  virtual void onError(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task, eDownloadError error) = 0;
};

}  // namespace zelframe
