#!/usr/bin/env python3
"""Hostile clients for the score server's load test, on loopback only.

  attack.py PORT slow N SECONDS     N clients that send a request one byte per second
  attack.py PORT idle N SECONDS     N keep-alive clients that ask once, then sit idle
  attack.py PORT chunked N SECONDS  N clients posting endless chunked bodies
  attack.py PORT gzip N SECONDS     N clients posting gzip-encoded bodies

Connections the server closes are opened again, so N stay open for the whole run. Prints
one line: how many connections were opened and how many the server closed or refused.
"""
import asyncio
import gzip
import resource
import sys

HOST = "127.0.0.1"
LIST = (b"POST /GetScoreQV.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 26\r\n\r\n"
        b"table=useQuorvane&limit=30")
FORM = b"table=useQuorvane&idUser=attack&name=A&avatar=Null&score=1&country=VN&win=0&lose=0&fail=0"

stats = {"opened": 0, "closed": 0, "refused": 0, "answers": 0}


async def slow(reader, writer, deadline):
    for byte in LIST:
        writer.write(bytes([byte]))
        await writer.drain()
        await asyncio.sleep(1.0)
        if loop_time() > deadline:
            return


async def idle(reader, writer, deadline):
    writer.write(LIST)
    await writer.drain()
    await read_answer(reader)
    # Waits until the server ends the idle connection, or the run ends.
    await asyncio.wait_for(reader.read(1), timeout=max(deadline - loop_time(), 0.1))


async def chunked(reader, writer, deadline):
    writer.write(b"POST /PostScoreQV.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 b"Content-Type: application/x-www-form-urlencoded\r\n"
                 b"Transfer-Encoding: chunked\r\n\r\n")
    chunk = b"10000\r\n" + b"a" * 0x10000 + b"\r\n"
    while loop_time() < deadline:
        writer.write(chunk)
        await writer.drain()


async def gzipped(reader, writer, deadline):
    body = gzip.compress(FORM + b"&pad=" + b"a" * (8 << 20))
    writer.write(b"POST /PostScoreQV.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 b"Content-Type: application/x-www-form-urlencoded\r\nContent-Encoding: gzip\r\n"
                 b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    await writer.drain()
    await read_answer(reader)


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    await reader.readexactly(length)
    stats["answers"] += 1


def loop_time():
    return asyncio.get_running_loop().time()


async def client(port, kind, deadline, source):
    run = {"slow": slow, "idle": idle, "chunked": chunked, "gzip": gzipped}[kind]
    while loop_time() < deadline:
        try:
            reader, writer = await asyncio.open_connection(HOST, port, local_addr=(source, 0))
        except OSError:
            stats["refused"] += 1
            await asyncio.sleep(0.2)
            continue
        stats["opened"] += 1
        try:
            await run(reader, writer, deadline)
        except (OSError, asyncio.IncompleteReadError, asyncio.TimeoutError):
            pass
        stats["closed"] += 1
        writer.close()
        await asyncio.sleep(0.05)


async def main():
    port, kind, count, seconds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    if seconds > 600 or count > 20000:
        sys.exit("attack: at most 20000 clients for 600 s")
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    deadline = loop_time() + seconds
    tasks = []
    for i in range(count):
        # Spread over loopback source addresses, as many players would come from many hosts.
        source = f"127.0.{1 + i // 50000}.{1 + (i // 250) % 250}"
        tasks.append(asyncio.create_task(client(port, kind, deadline, source)))
        if i % 200 == 199:
            await asyncio.sleep(0.05)  # the accept queue takes them in steps
    await asyncio.gather(*tasks)
    print(f"attack {kind} x{count}: opened {stats['opened']}, closed {stats['closed']}, "
          f"refused {stats['refused']}, answers {stats['answers']}")


if __name__ == "__main__":
    asyncio.run(main())
