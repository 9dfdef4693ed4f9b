#!/usr/bin/python3
"""A local update server for the updater's tests.

Usage: ftp_server.py ROOT USER PASSWORD [CUT_FILE...]

Listens on 127.0.0.1 on a free port, prints the port on its own line, and
serves ROOT to the one user. For each CUT_FILE the server announces twice
the file's size and then sends only the file, so a download of it is cut
off before the announced end.
"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    cut = set(sys.argv[4:])

    class Handler(FTPHandler):
        def ftp_SIZE(self, path):
            if os.path.basename(path) in cut and os.path.isfile(path):
                self.respond("213 %d" % (2 * os.path.getsize(path)))
                return
            return FTPHandler.ftp_SIZE(self, path)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    Handler.authorizer = authorizer
    Handler.masquerade_address = None
    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
