# Writes the JSON Lines files of the --lines benchmark into FOLDER, about
# MEGABYTES each (default 100), unless they are there already:
#   events.jsonl    small records as a service logs them: ids, times, 17
#                   significant digits of coordinates and scores, names and
#                   places in raw non-ASCII, a few tags;
#   products.jsonl  rows of a product export: long titles and descriptions,
#                   URLs, prices, stock counts, categories.
# Members come in the order a program writes them, not sorted, with a space
# after each colon and comma as many encoders write them. A pool of distinct
# records is drawn once and written with fresh ids and numbers, so that the
# files are made in seconds.
# Usage: make-json-lines.py FOLDER [MEGABYTES]
import json
import os
import random
import sys

folder = sys.argv[1]
megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
os.makedirs(folder, exist_ok=True)
rng = random.Random(2026)

names = ["Zoë Ångström", "Łukasz Żółć", "Søren Kierkegård", "José Müller",
         "Αλέξανδρος Παπαδόπουλος", "Дмитрий Иванов", "山田 太郎", "김민준",
         "Nguyễn Văn An", "François Lefèvre", "Chloé Dubois", "Mehmet Yılmaz"]
places = ["Kraków", "São Paulo", "Zürich", "東京", "Москва", "İstanbul",
          "Reykjavík", "Montréal", "Düsseldorf", "Ålesund", "서울", "Αθήνα"]
words = ("acier bois coton cuir lin laine verre grès étain porcelaine soie "
         "chêne hêtre noyer frêne bambou rotin jute bronze cuivre").split()
tags = ["été", "nouveau", "promo", "café", "naïve", "résumé", "日本", "sale",
        "eco", "fair-trade", "handmade", "über"]


def g17(value):
    # As C's printf("%.17g") exports a double: 17 significant digits, as
    # text that raw() below puts in place of the string.
    return "@@%.17g@@" % value


def raw(text):
    return text.replace('"@@', "").replace('@@"', "")


def event(number):
    return {
        "id": number,
        "ts": "2026-%02d-%02dT%02d:%02d:%02d.%03dZ" % (
            rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23),
            rng.randint(0, 59), rng.randint(0, 59), rng.randint(0, 999)),
        "user": rng.choice(names),
        "city": rng.choice(places),
        "lat": g17(rng.uniform(-90, 90)),
        "lon": g17(rng.uniform(-180, 180)),
        "score": g17(rng.random()),
        "tags": rng.sample(tags, rng.randint(0, 3)),
        "ok": rng.random() < 0.9,
    }


def sentence(count):
    return " ".join(rng.choice(words) for _ in range(count)).capitalize()


def product(number):
    sku = "SKU-%08d" % number
    return {
        "sku": sku,
        "title": sentence(rng.randint(6, 14)),
        "url": "https://shop.example.com/p/%s?ref=export&utm_source=feed&v=%d"
               % (sku.lower(), rng.randint(1, 99)),
        "image": "https://cdn.example.com/img/%02x/%s-%d.jpg"
                 % (rng.randrange(256), sku.lower(), rng.randint(1, 9)),
        "price": round(rng.uniform(1, 2000), 2),
        "currency": "EUR",
        "stock": rng.randint(0, 5000),
        "categories": [sentence(1), sentence(2)],
        "description": sentence(rng.randint(30, 80)),
        "supplier": {"name": rng.choice(names), "country": rng.choice(places)},
    }


def write(name, make):
    path = os.path.join(folder, name)
    if os.path.exists(path):
        return
    pool = [raw(json.dumps(make(i), ensure_ascii=False)) for i in range(4000)]
    target = megabytes * 1000 * 1000
    written = 0
    number = 1
    with open(path + ".part", "w", encoding="utf-8", newline="\n") as out:
        while written < target:
            # A record of the pool under a fresh id.
            line = pool[number % len(pool)]
            line = line.replace('"id": %d,' % (number % len(pool)),
                                '"id": %d,' % number, 1)
            line = line.replace("SKU-%08d" % (number % len(pool)),
                                "SKU-%08d" % number)
            out.write(line + "\n")
            written += len(line.encode()) + 1
            number += 1
    os.rename(path + ".part", path)


write("events.jsonl", event)
write("products.jsonl", product)
