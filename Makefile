# Lumenleaf: `make run` builds and starts the program against the local servers,
# `make test` builds and runs every test. Both install what they need first.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build bootstrap page shell run serve test clean

all: build

bootstrap:
	scripts/bootstrap

page: bootstrap
	npm run build

shell: page
	cmake -S shell -B $(BUILD)/shell -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLMF_WERROR=ON -DLMF_PAGE_DIR=$(CURDIR)/apps/reader-wrapper/dist \
	  -DLMF_NUXE_BUILD=$(if $(filter-out 0 false,$(LMF_NUXE_BUILD)),ON,OFF)
	cmake --build $(BUILD)/shell -j $(JOBS)

build: shell

run: build
	scripts/run

serve: page
	scripts/serve

test: build
	scripts/test

clean:
	rm -rf $(BUILD) apps/reader-wrapper/dist
