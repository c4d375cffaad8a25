#!/usr/bin/env python3
"""Prints where elements of a page lie at several viewport sizes:
page-boxes.py CHROMIUM PROFILE_DIR URL IDS WxH [WxH ...]

Opens URL in headless Chromium at the first size, then resizes the
viewport to each of the others in turn; after the page's load, and after
each resize has reached the page, prints one line
"W H ID TOP BOTTOM LEFT RIGHT ..." (the viewport's size as the page sees it,
then the bounding box of each element of the comma-separated IDS, in CSS
pixels). Chromium is driven over its DevTools pipe (file descriptors 3 and
4); only the standard library is used. Exit status 2 when Chromium cannot
be driven or leaves a command unanswered for TIMEOUT_SECONDS.
"""
import fcntl
import json
import os
import select
import subprocess
import sys
import time

TIMEOUT_SECONDS = 60
MAX_MESSAGE_BYTES = 16 << 20

# The boxes, once a resize has reached the page: its own resize listeners
# were added first, so they have run when this one's timer fires.
MEASURE = """(ids => {
  const box = id => {
    const e = document.getElementById(id);
    if (!e) return id + ' none';
    const r = e.getBoundingClientRect();
    return [id, r.top, r.bottom, r.left, r.right].map(v => typeof v === 'number' ? Math.round(v) : v).join(' ');
  };
  return [innerWidth, innerHeight].concat(ids.map(box)).join(' ');
})(%s)"""
LOADED = "location.href === %s && document.readyState === 'complete'"
AWAIT_RESIZE = ("window.pageBoxesResized = new Promise(done => "
                "addEventListener('resize', () => setTimeout(done, 0), {once: true})), 0")


class Failure(Exception):
    pass


class DevTools:
    """Commands and events over Chromium's DevTools pipe."""

    def __init__(self, chromium, profile, width, height):
        to_browser, from_browser = os.pipe(), os.pipe()
        self.commands, self.replies = to_browser[1], from_browser[0]
        # The child's ends, above 3 and 4 so that wiring one cannot overwrite
        # the other; all of these close at the exec, 3 and 4 stay open.
        child_in = fcntl.fcntl(to_browser[0], fcntl.F_DUPFD_CLOEXEC, 10)
        child_out = fcntl.fcntl(from_browser[1], fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(to_browser[0])
        os.close(from_browser[1])

        def wire():
            os.dup2(child_in, 3)
            os.dup2(child_out, 4)

        args = [chromium, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--hide-scrollbars', '--force-device-scale-factor=1', '--user-data-dir=' + profile,
                '--window-size=%d,%d' % (width, height), '--remote-debugging-pipe', 'about:blank']
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=wire, close_fds=False)
        os.close(child_in)
        os.close(child_out)
        self.buffer = b''
        self.next_id = 0
        self.session = None
        self.events = []
        self.deadline = 0

    def send(self, method, params=None):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if self.session:
            message['sessionId'] = self.session
        os.write(self.commands, json.dumps(message).encode() + b'\0')
        return self.next_id

    def receive(self):
        while b'\0' not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0 or not select.select([self.replies], [], [], left)[0]:
                raise Failure('no answer from chromium within %d s' % TIMEOUT_SECONDS)
            chunk = os.read(self.replies, 65536)
            if not chunk:
                raise Failure('chromium closed its DevTools pipe')
            self.buffer += chunk
            if len(self.buffer) > MAX_MESSAGE_BYTES:
                raise Failure('a DevTools message longer than %d bytes' % MAX_MESSAGE_BYTES)
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def call(self, method, params=None):
        self.deadline = time.monotonic() + TIMEOUT_SECONDS
        wanted = self.send(method, params)
        while True:
            message = self.receive()
            if message.get('id') == wanted:
                if 'error' in message:
                    raise Failure('%s: %s' % (method, message['error']))
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message['method'])

    def wait_event(self, method):
        self.deadline = time.monotonic() + TIMEOUT_SECONDS
        while method not in self.events:
            message = self.receive()
            if 'method' in message:
                self.events.append(message['method'])

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', {'expression': expression, 'awaitPromise': True,
                                                'returnByValue': True})
        if 'exceptionDetails' in result:
            raise Failure('the page threw: %s' % result['exceptionDetails'].get('text', '?'))
        return result.get('result', {}).get('value')

    def close(self):
        try:
            self.session = None
            self.send('Browser.close')
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def viewport(size):
    width, height = size.split('x')
    return {'width': int(width), 'height': int(height), 'deviceScaleFactor': 1, 'mobile': False}


def main(argv):
    if len(argv) < 6:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    chromium, profile, url, ids = argv[1:5]
    sizes = [viewport(s) for s in argv[5:]]
    measure = MEASURE % json.dumps(ids.split(','))
    try:
        browser = DevTools(chromium, profile, sizes[0]['width'], sizes[0]['height'] + 200)
    except OSError as e:
        print('page-boxes.py: cannot start %s: %s' % (chromium, e), file=sys.stderr)
        return 2
    try:
        target = browser.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        browser.session = browser.call('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        browser.call('Page.enable')
        browser.call('Emulation.setDeviceMetricsOverride', sizes[0])
        browser.events.clear()
        browser.call('Page.navigate', {'url': url})
        # The page's own load, not that of the blank page before it.
        while True:
            browser.wait_event('Page.loadEventFired')
            browser.events.remove('Page.loadEventFired')
            if browser.evaluate(LOADED % json.dumps(url)):
                break
        print(browser.evaluate(measure), flush=True)
        for size in sizes[1:]:
            browser.evaluate(AWAIT_RESIZE)
            browser.call('Emulation.setDeviceMetricsOverride', size)
            print(browser.evaluate('window.pageBoxesResized.then(() => %s)' % measure), flush=True)
    except (Failure, OSError, ValueError, KeyError) as e:
        print('page-boxes.py: %s' % e, file=sys.stderr)
        return 2
    finally:
        browser.close()
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
