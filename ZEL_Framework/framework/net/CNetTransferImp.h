// The shared worker behind CNetTransfer: the facade and each running
// thread hold a reference; the last one to let go destroys it.
#pragma once
#include <netinet/in.h>

#include <atomic>
#include <list>

#include "ZEL_Framework/framework/net/CNetSocket.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

class CBuffer;

class CNetTransferImp : public CNetSocket {
public:
    explicit CNetTransferImp(eProtocolType type);
    ~CNetTransferImp() override;

    void retain();
    void release();  // may delete this

    int connect(unsigned int address, unsigned short port);
    int send(void const* data, int length);
    int recv(void* buffer, int length);
    int available();
    int getError() const { return m_error.load(); }
    int getState() const { return m_state.load(); }
    bool isServerClosed() const { return m_serverClosed.load(); }
    void close();

    static std::atomic<int> s_live;

private:
    static void* thread_transfer(void* self);
    static void* thread_recv(void* self);
    void transferLoop();
    void recvLoop();
    void thread_transfer_connect();
    void thread_transfer_send();
    void startRecvThread();
    void stopThreads();
    void addRecvBuffer(unsigned char const* data, int length);
    static void clearQueue(std::list<CBuffer*>& queue, CThreadSync& sync);

    CThreadSync m_refLock;
    int m_refCount;
    sockaddr_in m_peer;
    std::atomic<int> m_state;
    std::atomic<bool> m_serverClosed;
    std::atomic<int> m_error;
    int m_recvBufferSize;
    std::list<CBuffer*> m_sendQueue;
    CThreadSync m_sendSync;
    std::list<CBuffer*> m_recvQueue;
    std::atomic<int> m_recvCount;  // chunks queued: lock-free emptiness test
    CThreadSync m_recvSync;
    std::atomic<bool> m_stopTransfer;
    std::atomic<bool> m_stopRecv;
    std::atomic<bool> m_transferRunning;
    std::atomic<bool> m_recvRunning;
    pthread_t m_transferThread;
    pthread_t m_recvThread;
};

}  // namespace zelframe
